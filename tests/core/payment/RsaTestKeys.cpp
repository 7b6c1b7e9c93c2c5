/*
 * Generates a throw-away RSA key and writes it out in every private-key form the tests feed to the
 * payment code, plus its public key. `written` captures each serialization through a memory BIO.
 * `verifies` checks a signature independently of the code under test, by reading `publicPem` back.
 */
#include "tests/core/payment/RsaTestKeys.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <functional>
#include <memory>

namespace {

// One deleter overloaded for each OpenSSL type, so each `unique_ptr` frees its handle with the
// matching function.
struct Free
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Runs one writer against a fresh memory BIO and copies out what it wrote. Any return other than 1
// from the writer gives an empty array.
QByteArray written(const std::function<int(BIO *)> &write)
{
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    if (write(bio.get()) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The bytes are copied because the memory belongs to the BIO, which is freed when this
    // function returns.
    return QByteArray(data, size);
}

} // namespace

RsaTestKeys RsaTestKeys::generate(int bits)
{
    std::unique_ptr<EVP_PKEY, Free> key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    RsaTestKeys keys;
    // The lambdas capture the raw pointer, while `key` keeps ownership until `generate` returns.
    EVP_PKEY *k = key.get();
    keys.privatePem =
        written([k](BIO *bio) { return PEM_write_bio_PrivateKey(bio, k, nullptr, nullptr, 0, nullptr, nullptr); });
    keys.traditionalPem = written(
        [k](BIO *bio) { return PEM_write_bio_PrivateKey_traditional(bio, k, nullptr, nullptr, 0, nullptr, nullptr); });
    keys.encryptedPem = written([k](BIO *bio) {
        return PEM_write_bio_PKCS8PrivateKey(bio, k, EVP_aes_128_cbc(), "secret", 6, nullptr, nullptr);
    });
    keys.publicPem = written([k](BIO *bio) { return PEM_write_bio_PUBKEY(bio, k); });
    keys.oneLineBase64 = written([k](BIO *bio) {
                             // DER bytes turned into base64 by `QByteArray::toBase64`, which
                             // inserts no line breaks, so the result is a single line.
                             return i2d_PKCS8PrivateKey_bio(bio, k, nullptr, nullptr, 0, nullptr, nullptr);
                         }).toBase64();
    return keys;
}

QByteArray RsaTestKeys::ecPrivatePem()
{
    std::unique_ptr<EVP_PKEY, Free> key(EVP_EC_gen("P-256"));
    EVP_PKEY *k = key.get();
    return written([k](BIO *bio) { return PEM_write_bio_PrivateKey(bio, k, nullptr, nullptr, 0, nullptr, nullptr); });
}

bool RsaTestKeys::verifies(const QByteArray &message, const QString &encodedSignature) const
{
    // Undoes the signature's encoding in reverse order: percent-decoding first, then base64.
    const QByteArray signature = QByteArray::fromBase64(QByteArray::fromPercentEncoding(encodedSignature.toLatin1()));
    std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(publicPem.constData(), int(publicPem.size())));
    std::unique_ptr<EVP_PKEY, Free> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    // SHA-1 with PKCS #1 v1.5 padding. A key that fails to parse short-circuits to false, as does
    // any OpenSSL step that does not return 1. `keyContext` is owned by `context`, so it is not
    // freed separately.
    return key && EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha1(), nullptr, key.get()) == 1
        && EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size()))
        == 1;
}
