/*
 * Makes photo files for the tests. Real JPEGs come from QImageWriter. Files whose headers lie
 * about their size are made in two ways: jpegClaiming() patches the frame header of a small real
 * JPEG, while writePngClaiming() builds a PNG by hand from the signature, an IHDR chunk with its
 * CRC, and empty IDAT and IEND chunks.
 */
#include "tests/support/TestPhotos.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

namespace TestPhotos {

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    // Most significant byte first: 0x0102ABCD appends the bytes 01 02 AB CD.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// The CRC-32 of PNG chunks (ISO 3309), bit by bit: a header's worth of bytes.
quint32 crc32(const QByteArray &bytes)
{
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only then, without a branch.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

bool writeJpeg(const QString &path, const QSize &size, const QColor &colour,
               QImageIOHandler::Transformations transformation)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QImageWriter writer(path, "jpeg");
    writer.setTransformation(transformation);
    return writer.write(image);
}

bool writeGreyJpeg(const QString &path, const QSize &size)
{
    // Grayscale8 keeps the image at one byte per pixel while it is built, a third of the RGB data.
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::gray);
    return image.save(path, "JPEG", 50);
}

QByteArray jpegClaiming(const QSize &claimed, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return {};
    // The frame header: FF C0 (C2 when progressive), length, precision, then height and
    // width, big-endian.
    const qsizetype frame = bytes.indexOf(progressive ? QByteArray("\xFF\xC2", 2) : QByteArray("\xFF\xC0", 2));
    // Without a frame marker, the result is empty, and writeJpegClaiming() treats empty as a
    // failure.
    if (frame < 0)
        return {};
    // After the marker come the length (+2, +3) and the precision (+4). Example: 20000×15000
    // stores height 0x3A98 as 3A 98 and width 0x4E20 as 4E 20; only the low 16 bits of each are
    // kept.
    bytes[frame + 5] = char(claimed.height() >> 8);
    bytes[frame + 6] = char(claimed.height() & 0xFF);
    bytes[frame + 7] = char(claimed.width() >> 8);
    bytes[frame + 8] = char(claimed.width() & 0xFF);
    return bytes;
}

bool writeJpegClaiming(const QString &path, const QSize &claimed, bool progressive)
{
    const QByteArray bytes = jpegClaiming(claimed, progressive);
    return !bytes.isEmpty() && writeFile(path, bytes);
}

bool writePngClaiming(const QString &path, const QSize &claimed, int bitDepth)
{
    // The chunk CRC covers the type and the data but not the length, so the header buffer starts
    // with the type "IHDR".
    QByteArray header("IHDR");
    appendBigEndian(header, quint32(claimed.width()));
    appendBigEndian(header, quint32(claimed.height()));
    header.append(char(bitDepth));
    header.append("\x06\x00\x00\x00", 4); // RGBA, deflate, no filter, no interlace
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // 13 is the length of IHDR's data: width 4, height 4, then 5 single bytes.
    appendBigEndian(bytes, 13);
    bytes.append(header);
    appendBigEndian(bytes, crc32(header));
    // A reader looks at the chunks up to the first image data.
    for (const QByteArray &empty : {QByteArray("IDAT"), QByteArray("IEND")}) {
        // Each empty chunk is a zero length, its type, and a CRC over the type alone.
        appendBigEndian(bytes, 0);
        bytes.append(empty);
        appendBigEndian(bytes, crc32(empty));
    }
    return writeFile(path, bytes);
}

bool writeNotAnImage(const QString &path)
{
    // Whatever the file name's extension suggests, the content is plain text.
    return writeFile(path, "not a picture");
}

} // namespace TestPhotos
