#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// How the payment services sign the notices their servers send to the merchant's, over
// the notice's non-empty fields sorted by name as "name=value&name=value":
// - Alipay with a private key of its own (RSA2: RSA PKCS #1 v1.5 over SHA-256), leaving out
//   `sign` and `sign_type`; the merchant checks it with Alipay's public key;
// - WeChat Pay with the merchant's API key, a secret both share: the pairs (all but `sign`)
//   followed by "&key=<API key>", as HMAC-SHA256 with that key (or MD5), in upper-case hex.
namespace PaymentNoticeSigning {

// A notice's fields, in the order they are sent.
using Fields = QList<std::pair<QString, QString>>;

QString sortedPairs(const Fields &fields, const QStringList &leftOut);
// The base64 RSA2 signature, or nothing when `privateKeyPem` is no usable RSA private key.
std::optional<QString> alipaySignature(const Fields &fields, const QByteArray &privateKeyPem);
// `signType` "HMAC-SHA256" or "MD5".
QString weChatSignature(const Fields &fields, const QByteArray &apiKey, const QString &signType);

} // namespace PaymentNoticeSigning
