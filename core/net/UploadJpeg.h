#pragma once

#include <QByteArray>

class QImage;

// How a photo goes to the server: JPEG at the contract's quality 0.1, and no larger than
// a phone camera's usual 4032 pixels on its long side (more only costs the upload and the
// encoding, the server keeps a thumbnail anyway). Safe on any thread.
namespace UploadJpeg {

constexpr int quality = 10;
constexpr int longestSide = 4032;

// The bytes to send; empty for a null image or one that does not encode.
QByteArray encode(const QImage &image);

} // namespace UploadJpeg
