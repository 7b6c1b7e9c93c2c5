#pragma once

#include "core/payment/DataSigner.h"
#include "core/payment/PemKeySigning.h"

#include <QByteArray>

#include <memory>
#include <mutex>

// Signs order strings with the merchant's RSA private key (SHA-1, PKCS #1 v1.5).
// The key is either PEM text or the key's base64 on one line; it is used from
// memory only. It is read and checked at the first signing and kept: an unusable
// key is reported then, and every signing with it fails.
class RSADataSigner : public DataSigner
{
public:
    explicit RSADataSigner(const QByteArray &privateKey);

    QString algorithmName() const override;
    // The base64 signature, percent-encoded for the order string.
    std::optional<QString> signString(const QString &text) const override;

    QByteArray privateKey() const { return m_privateKey; }
    // Reads and checks the key now, if that was not done yet: whether it can sign.
    bool hasUsableKey() const { return key() != nullptr; }

    // PKCS #8 PEM armour around a one-line base64 key, in lines of 79 characters.
    static QByteArray formatPrivateKey(const QByteArray &privateKey);
    // Percent-encodes everything but letters, digits and "-._~".
    static QString urlEncodedString(const QString &text);

private:
    const PemKeySigning::PrivateKey &key() const;

    QByteArray m_privateKey;
    mutable std::once_flag m_keyRead;
    mutable PemKeySigning::PrivateKey m_key;
};

std::unique_ptr<DataSigner> makeRSADataSigner(const QByteArray &privateKey);
