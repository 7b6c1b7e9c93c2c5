#include "platform/base/PickedPhoto.h"

#include <QImageReader>

namespace {

bool isJpeg(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
}

int bytesPerPixel(QImage::Format format)
{
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    return bits > 0 ? qMax(1, bits / 8) : 4;
}

// JPEG decodes at n/8 of its size (n from 1 to 8) without ever making the whole image.
// When one of those sizes lands just under `longestSide`, it is taken as it is, sparing
// a second pass over the image (rounded down, so the decoder picks that n); otherwise the
// decoder scales from the next larger one down to `longestSide`.
QSize jpegDecodeSize(const QSize &whole, int longestSide)
{
    const qint64 side = qMax(whole.width(), whole.height());
    for (int eighths = 8; eighths >= 1; --eighths) {
        const qint64 decoded = side * eighths / 8;
        if (decoded > longestSide)
            continue;
        if (decoded * 20 >= qint64(longestSide) * 19)
            return {int(qint64(whole.width()) * eighths / 8), int(qint64(whole.height()) * eighths / 8)};
        break;
    }
    return whole.scaled(longestSide, longestSide, Qt::KeepAspectRatio);
}

QImage fitted(const QImage &image, int longestSide)
{
    if (image.isNull() || qMax(image.width(), image.height()) <= longestSide)
        return image;
    return image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PickedPhoto::PickedPhoto(const QImage &image)
    : m_image(image)
{
}

PickedPhoto PickedPhoto::fromFile(const QString &path)
{
    PickedPhoto photo;
    photo.m_path = path;
    return photo;
}

PickedPhoto::Verdict PickedPhoto::check(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return Verdict::NotAnImage;
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > maxPixels)
        return Verdict::TooLarge;
    if (isJpeg(reader.format()))
        return Verdict::Readable;
    const qint64 wholeBytes = pixels * bytesPerPixel(reader.imageFormat());
    if (wholeBytes > maxWholeDecodeBytes)
        return Verdict::TooLarge;
    // Qt refuses images over its allocation limit (128 MB by default), a guard meant for
    // untrusted data; a photo of the user's own album may need more, and only then is it
    // raised. Done here, on the main thread, before any worker reads the photo.
    const int neededMegabytes = int(wholeBytes / (1024 * 1024)) + 1;
    if (QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() < neededMegabytes)
        QImageReader::setAllocationLimit(neededMegabytes);
    return Verdict::Readable;
}

QImage PickedPhoto::read(int longestSide) const
{
    if (m_path.isEmpty())
        return fitted(m_image, longestSide);
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    const QSize whole = reader.size();
    if (isJpeg(reader.format()) && whole.isValid() && qMax(whole.width(), whole.height()) > longestSide)
        reader.setScaledSize(jpegDecodeSize(whole, longestSide));
    return fitted(reader.read(), longestSide);
}
