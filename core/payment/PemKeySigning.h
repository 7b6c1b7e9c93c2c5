#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct evp_pkey_st;

// RSA signing over SHA-1 (PKCS #1 v1.5) with a PEM private key held in memory,
// so that the key never has to be written to a file.
namespace PemKeySigning {

struct KeyDeleter
{
    void operator()(evp_pkey_st *key) const;
};
// A parsed private key, freed with its owner.
using PrivateKey = std::unique_ptr<evp_pkey_st, KeyDeleter>;

// The key in `pemKey` once it has been read and has passed the full RSA key check,
// else null and a warning. Reading and checking cost tens of milliseconds for a
// 2048-bit key, so a caller that signs more than once keeps the result.
PrivateKey readCheckedPrivateKey(const QByteArray &pemKey);

// The signature of `message` with a key from readCheckedPrivateKey, or nothing
// when there is no key or signing fails.
std::optional<QByteArray> signMessage(const QByteArray &message, const PrivateKey &key);

// Standard base64 with "=" padding and no line breaks.
QString encodeBytesToBase64Text(const QByteArray &data);

} // namespace PemKeySigning
