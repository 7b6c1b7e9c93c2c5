#include "core/payment/RSADataSigner.h"

#include "core/payment/PemKeySigning.h"

#include <QUrl>

using namespace Qt::StringLiterals;

RSADataSigner::RSADataSigner(const QByteArray &privateKey)
    : m_privateKey(privateKey)
{
}

QString RSADataSigner::algorithmName() const
{
    return u"RSA"_s;
}

const PemKeySigning::PrivateKey &RSADataSigner::key() const
{
    std::call_once(m_keyRead, [this] {
        const QByteArray pem = m_privateKey.contains("-----BEGIN") ? m_privateKey : formatPrivateKey(m_privateKey);
        m_key = PemKeySigning::readCheckedPrivateKey(pem);
    });
    return m_key;
}

std::optional<QString> RSADataSigner::signString(const QString &text) const
{
    const std::optional<QByteArray> signature = PemKeySigning::signMessage(text.toUtf8(), key());
    if (!signature)
        return std::nullopt;
    return urlEncodedString(PemKeySigning::encodeBytesToBase64Text(*signature));
}

QByteArray RSADataSigner::formatPrivateKey(const QByteArray &privateKey)
{
    constexpr int lineLength = 79;
    QByteArray body;
    int column = 0;
    for (const char c : privateKey) {
        if (c == '\n' || c == '\r')
            continue;
        // A break only between characters: a key that fills its last line leaves no empty line.
        if (column == lineLength) {
            body += '\n';
            column = 0;
        }
        body += c;
        ++column;
    }
    return "-----BEGIN PRIVATE KEY-----\n" + body + "\n-----END PRIVATE KEY-----";
}

QString RSADataSigner::urlEncodedString(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::unique_ptr<DataSigner> makeRSADataSigner(const QByteArray &privateKey)
{
    return std::make_unique<RSADataSigner>(privateKey);
}
