/*
 * Wraps OpenSSL's EVP interface. PEM text is parsed from a memory BIO and accepted only as an RSA
 * key that passes EVP_PKEY_check. It is then used to sign with SHA-1 and PKCS #1 v1.5 through two
 * EVP_DigestSign calls, and the result is encoded with EVP_EncodeBlock. Each public entry point
 * clears the OpenSSL error queue before returning.
 */
#include "core/payment/PemKeySigning.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

// One deleter type, overloaded per OpenSSL type, so each unique_ptr frees its object with the
// matching call.
struct Free
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// An encrypted key fails to load instead of asking for a pass phrase on the terminal.
int noPassphrase(char *, int, int, void *)
{
    return -1;
}

PemKeySigning::PrivateKey readPrivateKey(const QByteArray &pemKey)
{
    // The memory BIO reads pemKey's bytes in place, so pemKey must outlive bio, which it does
    // inside this function.
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pemKey.constData(), int(pemKey.size())));
    if (!bio)
        return nullptr;
    return PemKeySigning::PrivateKey(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr));
}

bool isSoundRsaKey(EVP_PKEY *key)
{
    // A key of another type, EC for example, is rejected before the costly check.
    if (EVP_PKEY_is_a(key, "RSA") != 1)
        return false;
    std::unique_ptr<EVP_PKEY_CTX, Free> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    // Only a return of 1 counts as sound; 0 and negative results, such as an unsupported check,
    // count as failure.
    return context && EVP_PKEY_check(context.get()) == 1;
}

std::optional<QByteArray> sign(const QByteArray &message, EVP_PKEY *key)
{
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    // keyContext belongs to the digest context and is freed with it, so it is not wrapped. The
    // padding is set explicitly rather than left to the default.
    if (!context || EVP_DigestSignInit(context.get(), &keyContext, EVP_sha1(), nullptr, key) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(message.constData());
    size_t length = 0;
    // The first call, with no output buffer, reports the largest signature length; the second
    // writes it and sets length to the actual size, which the truncate keeps.
    if (EVP_DigestSign(context.get(), nullptr, &length, bytes, size_t(message.size())) != 1)
        return std::nullopt;
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, bytes,
                       size_t(message.size()))
        != 1)
        return std::nullopt;
    signature.truncate(qsizetype(length));
    return signature;
}

} // namespace

namespace PemKeySigning {

void KeyDeleter::operator()(evp_pkey_st *key) const
{
    EVP_PKEY_free(key);
}

PrivateKey readCheckedPrivateKey(const QByteArray &pemKey)
{
    PrivateKey key = readPrivateKey(pemKey);
    if (!key) {
        qWarning("rsa_private read error : private key is NULL");
    } else if (!isSoundRsaKey(key.get())) {
        qWarning("rsa_private check error : not a sound RSA private key");
        key.reset();
    }
    // Leave nothing of a failure behind for the next caller of the library.
    ERR_clear_error();
    return key;
}

std::optional<QByteArray> signMessage(const QByteArray &message, const PrivateKey &key)
{
    // A null key returns at once, without calling the library.
    if (!key)
        return std::nullopt;
    std::optional<QByteArray> signature = sign(message, key.get());
    ERR_clear_error();
    return signature;
}

QString encodeBytesToBase64Text(const QByteArray &data)
{
    // Four characters for every three bytes started, and the terminating zero.
    QByteArray text(4 * ((data.size() + 2) / 3) + 1, Qt::Uninitialized);
    // For example, a 256-byte signature needs 4 * 86 + 1 = 345 bytes. EVP_EncodeBlock returns 344,
    // which leaves out the zero, and the truncate drops it. Empty data gives empty text.
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()),
                                       reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    text.truncate(length);
    return QString::fromLatin1(text);
}

} // namespace PemKeySigning
