#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <memory>
#include <optional>
#include <utility>

struct evp_pkey_st;

// The merchant's checks of a payment service's notice, over its non-empty fields sorted by
// name as "name=value&name=value". A notice that names a field twice is refused.
namespace NoticeSignatures {

// Alipay's: `sign` is the base64 RSA2 signature (RSA PKCS #1 v1.5 over SHA-256) of the pairs
// but `sign` and `sign_type`, by Alipay's private key; `sign_type` must say RSA2.
bool alipayVerifies(const QUrlQuery &form, const QByteArray &alipayPublicKeyPem);
// WeChat Pay's: `sign` is the upper-case hex of the pairs but `sign`, followed by
// "&key=<API key>": HMAC-SHA256 with the API key for `sign_type` HMAC-SHA256, MD5 without one.
bool weChatVerifies(const QUrlQuery &form, const QByteArray &apiKey);

// The services' side: a notice's fields signed as each service signs them, `sign_type` and
// `sign` added.
using Fields = QList<std::pair<QString, QString>>;
// `signType` "HMAC-SHA256" or "MD5".
Fields weChatSigned(Fields fields, const QByteArray &apiKey, const QString &signType = QStringLiteral("HMAC-SHA256"));
// An RSA private key read once from its PEM, for many signatures. Copies share the key; once
// made it is only read, so copies may sign on any thread.
class RsaPrivateKey
{
public:
    RsaPrivateKey() = default;
    explicit RsaPrivateKey(const QByteArray &pem);
    bool isUsable() const { return m_key != nullptr; }

private:
    friend std::optional<Fields> alipaySigned(Fields fields, const RsaPrivateKey &alipayPrivateKey);
    std::shared_ptr<evp_pkey_st> m_key;
};
// Nothing when `alipayPrivateKeyPem` is no usable RSA private key.
std::optional<Fields> alipaySigned(Fields fields, const QByteArray &alipayPrivateKeyPem);
std::optional<Fields> alipaySigned(Fields fields, const RsaPrivateKey &alipayPrivateKey);
// The merchant's RSA signature (PKCS #1 v1.5 over SHA-1) of an Alipay order string.
bool orderStringVerifies(const QByteArray &orderText, const QByteArray &signature, const QByteArray &publicKeyPem);

} // namespace NoticeSignatures
