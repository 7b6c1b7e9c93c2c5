/*
 * Signs a message with a PEM private key through OpenSSL's EVP interface, holding each OpenSSL
 * object in a unique_ptr so that every path frees it. The signature is asked for twice: first for
 * its length, then into a buffer of that size.
 */
#include "platform/base/RsaSignature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace {

struct Free
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

int noPassphrase(char *, int, int, void *)
{
    // Returning -1 makes OpenSSL fail on an encrypted key instead of asking for a pass phrase.
    return -1;
}

const EVP_MD *algorithm(RsaSignature::Digest digest)
{
    switch (digest) {
    case RsaSignature::Digest::Sha1:
        return EVP_sha1();
    case RsaSignature::Digest::Sha256:
        return EVP_sha256();
    }
    // Only reached for a value outside the enum; the null digest then makes the sign init fail.
    return nullptr;
}

std::unique_ptr<BIO, Free> reading(const QByteArray &pem)
{
    return std::unique_ptr<BIO, Free>(BIO_new_mem_buf(pem.constData(), int(pem.size())));
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

namespace RsaSignature {

std::optional<QByteArray> sign(const QByteArray &message, const QByteArray &privateKeyPem, Digest digest)
{
    const auto bio = reading(privateKeyPem);
    const std::unique_ptr<EVP_PKEY, Free> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr)
                                                  : nullptr);
    const std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *keyContext = nullptr;
    size_t length = 0;
    // Each step runs only if the one before it succeeded; a key that is not RSA stops before any
    // signing.
    const bool ready = key && context && EVP_PKEY_is_a(key.get(), "RSA") == 1
        && EVP_DigestSignInit(context.get(), &keyContext, algorithm(digest), nullptr, key.get()) == 1
        && EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1
        && EVP_DigestSign(context.get(), nullptr, &length, bytes(message), size_t(message.size())) == 1;
    // Sized from the first call, which gives the largest length the signature can have.
    QByteArray signature(ready ? qsizetype(length) : 0, Qt::Uninitialized);
    const bool signedIt = ready
        && EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, bytes(message),
                          size_t(message.size()))
            == 1;
    // Clears OpenSSL's error queue whatever happened, so a failure here leaves nothing for later
    // OpenSSL calls to find.
    ERR_clear_error();
    if (!signedIt)
        return std::nullopt;
    // The second call may report a shorter length than the first, so the buffer is cut to it.
    signature.truncate(qsizetype(length));
    return signature;
}

} // namespace RsaSignature
