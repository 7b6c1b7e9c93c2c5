/*
 * Checks and makes the signatures Alipay and WeChat Pay put on payment notices, and checks an
 * RSA-SHA1 order signature. Each notice path decodes the form with fieldsOf, which refuses a
 * repeated field. It then builds the signed text with sortedPairs, which drops empty values and
 * the named signature fields and sorts by name. Alipay uses RSA PKCS #1 v1.5 through OpenSSL's EVP
 * calls. WeChat uses upper-case hex MD5 or HMAC-SHA256 over that text with "&key=" and the API key
 * appended. OpenSSL failures become false or nothing, with its error queue cleared.
 */
#include "standin/endpoints/NoticeSignatures.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSet>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using NoticeSignatures::Fields;

// A deleter for unique_ptr and shared_ptr, so each OpenSSL object is freed by its own free call
// however a function returns.
struct Free
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// The form's fields, decoded; nothing when one is named twice.
std::optional<Fields> fieldsOf(const QUrlQuery &form)
{
    Fields fields;
    QSet<QString> names;
    // Fields keep the order they were sent in; only sortedPairs sorts them.
    for (const auto &[name, value] : form.queryItems(QUrl::FullyDecoded)) {
        if (names.contains(name))
            return std::nullopt;
        names.insert(name);
        fields.append({name, value});
    }
    return fields;
}

QString valueOf(const Fields &fields, const QString &name)
{
    // Returns the first match, which is the only one after fieldsOf. A missing field gives an
    // empty string, which callers treat as absent.
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

QByteArray sortedPairs(const Fields &fields, const QStringList &leftOut)
{
    Fields kept;
    std::copy_if(fields.cbegin(), fields.cend(), std::back_inserter(kept),
                 [&leftOut](const auto &field) { return !field.second.isEmpty() && !leftOut.contains(field.first); });
    std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList pairs;
    for (const auto &[name, value] : std::as_const(kept))
        pairs.append(name + u'=' + value);
    return pairs.join(u'&').toUtf8();
}

bool rsaVerifies(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKeyPem,
                 const EVP_MD *digest = EVP_sha256())
{
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    // A failed buffer or an unreadable PEM leaves `key` null, which fails the check chain below.
    std::unique_ptr<EVP_PKEY, Free> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    // Each step runs only if the one before succeeded. The key must be RSA, and padding is set on
    // the key context that DigestVerifyInit hands back.
    const bool valid = key && context && EVP_PKEY_is_a(key.get(), "RSA") == 1
        && EVP_DigestVerifyInit(context.get(), &keyContext, digest, nullptr, key.get()) == 1
        && EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size()))
            == 1;
    ERR_clear_error();
    return valid;
}

std::optional<QByteArray> rsaSha256Signature(const QByteArray &message, EVP_PKEY *key)
{
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    size_t size = 0;
    const auto bytes = reinterpret_cast<const unsigned char *>(message.constData());
    // The first DigestSign call, with no output buffer, only reports the size the signature may
    // need.
    if (!key || !context || EVP_DigestSignInit(context.get(), &keyContext, EVP_sha256(), nullptr, key) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1
        || EVP_DigestSign(context.get(), nullptr, &size, bytes, size_t(message.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    QByteArray signature(qsizetype(size), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &size, bytes,
                       size_t(message.size()))
        != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // The second call may write fewer bytes than first reported, so the array is cut to what was
    // written.
    signature.resize(qsizetype(size));
    return signature;
}

QByteArray weChatDigest(const QByteArray &text, const QByteArray &apiKey, const QString &signType)
{
    if (signType == u"HMAC-SHA256")
        return QMessageAuthenticationCode::hash(text, apiKey, QCryptographicHash::Sha256).toHex().toUpper();
    // Any sign type other than HMAC-SHA256, including an empty one, gets MD5; the key then enters
    // only through the "&key=" suffix.
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper();
}

// Compares in a time that does not depend on where the texts differ.
bool sameText(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

namespace NoticeSignatures {

bool alipayVerifies(const QUrlQuery &form, const QByteArray &alipayPublicKeyPem)
{
    const std::optional<Fields> fields = fieldsOf(form);
    // An empty public key is refused before anything is parsed.
    if (!fields || alipayPublicKeyPem.isEmpty())
        return false;
    const auto signature =
        QByteArray::fromBase64Encoding(valueOf(*fields, u"sign"_s).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (valueOf(*fields, u"sign_type"_s) != u"RSA2" || !signature || signature.decoded.isEmpty())
        return false;
    // `sign_type` must be present and say RSA2, yet it is left out of the signed text.
    return rsaVerifies(sortedPairs(*fields, {u"sign"_s, u"sign_type"_s}), *signature, alipayPublicKeyPem);
}

bool weChatVerifies(const QUrlQuery &form, const QByteArray &apiKey)
{
    const std::optional<Fields> fields = fieldsOf(form);
    const QByteArray sign = fields ? valueOf(*fields, u"sign"_s).toLatin1() : QByteArray();
    if (!fields || apiKey.isEmpty() || sign.isEmpty())
        return false;
    // Unlike Alipay's, `sign_type` stays in the signed text here.
    const QByteArray text = sortedPairs(*fields, {u"sign"_s}) + "&key=" + apiKey;
    const QString signType = valueOf(*fields, u"sign_type"_s);
    // An unknown sign type is refused rather than falling through to MD5.
    if (!signType.isEmpty() && signType != u"MD5" && signType != u"HMAC-SHA256")
        return false;
    return sameText(weChatDigest(text, apiKey, signType), sign);
}

Fields weChatSigned(Fields fields, const QByteArray &apiKey, const QString &signType)
{
    // `sign_type` is added before signing so the digest covers it, as weChatVerifies expects.
    fields.append({u"sign_type"_s, signType});
    const QByteArray text = sortedPairs(fields, {u"sign"_s}) + "&key=" + apiKey;
    fields.append({u"sign"_s, QString::fromLatin1(weChatDigest(text, apiKey, signType))});
    return fields;
}

RsaPrivateKey::RsaPrivateKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    // A key of any type other than RSA is freed at once, leaving isUsable false.
    EVP_PKEY *key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    ERR_clear_error();
    if (key && EVP_PKEY_is_a(key, "RSA") != 1) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    // The shared_ptr carries Free, so copies share the key and the last copy frees it.
    if (key)
        m_key.reset(key, Free());
}

std::optional<Fields> alipaySigned(Fields fields, const QByteArray &alipayPrivateKeyPem)
{
    // Parses the PEM on every call; the RsaPrivateKey overload lets a caller parse once and sign
    // many times.
    return alipaySigned(std::move(fields), RsaPrivateKey(alipayPrivateKeyPem));
}

std::optional<Fields> alipaySigned(Fields fields, const RsaPrivateKey &alipayPrivateKey)
{
    if (!alipayPrivateKey.isUsable())
        return std::nullopt;
    const std::optional<QByteArray> signature =
        rsaSha256Signature(sortedPairs(fields, {u"sign"_s, u"sign_type"_s}), alipayPrivateKey.m_key.get());
    if (!signature)
        return std::nullopt;
    fields.append({u"sign_type"_s, u"RSA2"_s});
    fields.append({u"sign"_s, QString::fromLatin1(signature->toBase64())});
    return fields;
}

bool orderStringVerifies(const QByteArray &orderText, const QByteArray &signature, const QByteArray &publicKeyPem)
{
    // Uses SHA-1 in place of the SHA-256 default; an empty key gives false without parsing.
    return !publicKeyPem.isEmpty() && rsaVerifies(orderText, signature, publicKeyPem, EVP_sha1());
}

} // namespace NoticeSignatures
