#pragma once

#include <QByteArray>

#include <optional>

// RSA PKCS #1 v1.5 signatures with PEM keys held in memory, as the payment services sign
// their notices.
namespace RsaSignature {

enum class Digest { Sha1, Sha256 };

// The signature of `message`, or nothing when `privateKeyPem` is no usable RSA private key
// (an encrypted one included: no pass phrase is ever asked for).
std::optional<QByteArray> sign(const QByteArray &message, const QByteArray &privateKeyPem, Digest digest);

} // namespace RsaSignature
