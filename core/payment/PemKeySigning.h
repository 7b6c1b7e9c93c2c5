#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// RSA signing over SHA-1 (PKCS #1 v1.5) with a PEM private key held in memory,
// so that the key never has to be written to a file.
namespace PemKeySigning {

// The signature of `message`, or nothing when the key cannot be read, is not a
// sound RSA key, or signing fails.
std::optional<QByteArray> signMessageWithPemKey(const QByteArray &message, const QByteArray &pemKey);

// Standard base64 with "=" padding and no line breaks.
QString encodeBytesToBase64Text(const QByteArray &data);

} // namespace PemKeySigning
