#pragma once

#include <QByteArray>
#include <QSize>

class QIODevice;

// What decoding a picture costs before it is decoded, judged from its header, so that a
// picture is refused rather than decoded past what the app can spare. Any thread.
namespace ImageDecodeBounds {

// Decoded pictures are counted at 32 bits a pixel, what Qt decodes colour photos into;
// a PNG of 16 bits a channel at 64 (Qt keeps its depth).
constexpr qint64 bytesPerPixel = 4;
constexpr qint64 deepBytesPerPixel = 8;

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

// Bytes a pixel of the image Qt decodes the picture into, from the file's first bytes
// (`head`, 32 are enough).
qint64 bytesPerPixelOf(const QByteArray &format, const QByteArray &head);

// Bytes a JPEG's decoder holds besides its output, read from `device` (from its current
// position): a picture of several scans (progressive, or its colours in scans of their own)
// keeps every coefficient of the whole image, about 2 to 6 bytes a pixel however small it
// is read; one of a single scan holds a few rows. -1 when no frame header comes before the
// first scan, which the decoder would not read either.
qint64 jpegWorkingBytes(QIODevice *device);

// What decoding costs at most on the way to `target`: the decoder's working memory, the
// image it decodes into and, when it cannot scale as it decodes, the scaled copy. `device`
// holds the whole file, from its start; -1 when its header cannot be read.
qint64 decodeBytes(const QByteArray &format, QIODevice *device, const QSize &canvas, const QSize &target);

// Whether the JPEG read from `device`, from its current position to its end, reaches its
// end-of-image marker. A file cut short decodes without an error, its missing part grey.
bool jpegIsComplete(QIODevice *device);

} // namespace ImageDecodeBounds
