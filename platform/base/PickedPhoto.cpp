#include "platform/base/PickedPhoto.h"

#include "platform/base/ImageDecodeBounds.h"

#include <QFile>
#include <QImageReader>

namespace {

bool isJpeg(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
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

// The verdict on the picture `reader` reads from `path`, from its header alone.
PickedPhoto::Verdict verdictOn(QImageReader &reader, const QString &path)
{
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return PickedPhoto::Verdict::NotAnImage;
    if (qint64(size.width()) * size.height() > PickedPhoto::maxPixels)
        return PickedPhoto::Verdict::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PickedPhoto::Verdict::NotAnImage;
    qint64 bytes = 0;
    if (isJpeg(reader.format())) {
        // Read at a reduced size, but a progressive JPEG still holds the whole image's coefficients.
        bytes = ImageDecodeBounds::jpegWorkingBytes(&file);
        if (bytes < 0)
            return PickedPhoto::Verdict::NotAnImage;
    } else {
        const QByteArray head = file.read(32);
        const QSize canvas = ImageDecodeBounds::canvasSize(reader.format(), head, size);
        bytes = qint64(canvas.width()) * canvas.height() * ImageDecodeBounds::bytesPerPixelOf(reader.format(), head);
    }
    return bytes > PickedPhoto::maxWholeDecodeBytes ? PickedPhoto::Verdict::TooLarge : PickedPhoto::Verdict::Readable;
}

bool isCompleteJpeg(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ImageDecodeBounds::jpegIsComplete(&file);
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
    return verdictOn(reader, path);
}

QImage PickedPhoto::read(int longestSide) const
{
    if (m_path.isEmpty())
        return fitted(m_image, longestSide);
    // Judged again here: the file may have changed since it was picked, and nothing else
    // keeps a picture past the budget from being decoded.
    QImageReader reader(m_path);
    if (verdictOn(reader, m_path) != Verdict::Readable)
        return {};
    reader.setAutoTransform(true);
    const QSize whole = reader.size();
    const bool jpeg = isJpeg(reader.format());
    // A JPEG cut short decodes with its missing part grey and only a warning: refused.
    if (jpeg && !isCompleteJpeg(m_path))
        return {};
    if (qMax(whole.width(), whole.height()) > longestSide)
        reader.setScaledSize(jpeg ? jpegDecodeSize(whole, longestSide)
                                  : whole.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    return fitted(reader.read(), longestSide);
}
