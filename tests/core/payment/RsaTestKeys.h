#pragma once

#include <QByteArray>
#include <QString>

// An RSA key pair made at run time in the forms the merchant's key may come in,
// and an independent check of signatures with OpenSSL.
struct RsaTestKeys
{
    static RsaTestKeys generate(int bits);

    QByteArray privatePem;     // PKCS #8 PEM
    QByteArray traditionalPem; // "RSA PRIVATE KEY" PEM
    QByteArray oneLineBase64;  // PKCS #8 DER as base64 on one line
    QByteArray encryptedPem;   // PKCS #8 PEM under a pass phrase
    QByteArray publicPem;

    // A private key that is not RSA.
    static QByteArray ecPrivatePem();

    // Whether `encodedSignature` (percent-encoded base64) is a SHA-1 RSA signature of `message`.
    bool verifies(const QByteArray &message, const QString &encodedSignature) const;
};
