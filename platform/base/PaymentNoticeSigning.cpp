/*
 * Builds the text the payment services sign from a notice's fields, then signs it: Alipay's
 * through RsaSignature with an RSA private key, WeChat Pay's with the shared API key as an HMAC or
 * a plain digest.
 */
#include "platform/base/PaymentNoticeSigning.h"

#include "platform/base/RsaSignature.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PaymentNoticeSigning {

QString sortedPairs(const Fields &fields, const QStringList &leftOut)
{
    Fields kept;
    for (const auto &field : fields) {
        // Empty values and the left-out names drop out, and a name given twice keeps both pairs.
        if (!field.second.isEmpty() && !leftOut.contains(field.first))
            kept.append(field);
    }
    // Sorted by name, comparing UTF-16 code units: fields b=2, a=1, sign=x with sign left out come
    // out as "a=1&b=2".
    std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList pairs;
    for (const auto &[name, value] : std::as_const(kept))
        pairs.append(name + u'=' + value);
    return pairs.join(u'&');
}

std::optional<QString> alipaySignature(const Fields &fields, const QByteArray &privateKeyPem)
{
    const QString text = sortedPairs(fields, {u"sign"_s, u"sign_type"_s});
    const std::optional<QByteArray> signature =
        RsaSignature::sign(text.toUtf8(), privateKeyPem, RsaSignature::Digest::Sha256);
    if (!signature)
        return std::nullopt;
    return QString::fromLatin1(signature->toBase64());
}

QString weChatSignature(const Fields &fields, const QByteArray &apiKey, const QString &signType)
{
    // The key is in the hashed text as well as being the HMAC key; with MD5 it is only in the
    // text.
    const QByteArray text = (sortedPairs(fields, {u"sign"_s}) + u"&key="_s).toUtf8() + apiKey;
    // Any signType other than exactly "HMAC-SHA256" gets MD5.
    const QByteArray digest = signType == u"HMAC-SHA256"
        ? QMessageAuthenticationCode::hash(text, apiKey, QCryptographicHash::Sha256)
        : QCryptographicHash::hash(text, QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}

} // namespace PaymentNoticeSigning
