#pragma once

#include <QByteArray>
#include <QSize>

class QIODevice;

// What decoding a picture costs before it is decoded, judged from its header, so that a
// picture is refused rather than decoded past what the app can spare. Any thread.
namespace ImageDecodeBounds {

// Decoded pictures are counted at 32 bits a pixel, what Qt decodes colour photos into.
constexpr qint64 bytesPerPixel = 4;

// The size the decoder draws the first frame on: the header's size, or for a GIF its
// logical screen when that is larger (Qt's GIF decoder draws on it whatever size the frame
// claims). `head` is the file's first bytes (ten are enough); `headerSize` what the reader
// says. Invalid when the header gives no size.
QSize canvasSize(const QByteArray &format, const QByteArray &head, const QSize &headerSize);

// The largest image the decoder makes on its way to `target` from `canvas`: a JPEG is
// decoded at 1/2, 1/4 or 1/8 of its size when that still covers the target, any other
// format whole.
QSize decodedSize(const QByteArray &format, const QSize &canvas, const QSize &target);

inline qint64 bytesOf(const QSize &size)
{
    return qint64(qMax(0, size.width())) * qMax(0, size.height()) * bytesPerPixel;
}

// Whether the JPEG read from `device`, from its current position to its end, reaches its
// end-of-image marker. A file cut short decodes without an error, its missing part grey.
bool jpegIsComplete(QIODevice *device);

} // namespace ImageDecodeBounds
