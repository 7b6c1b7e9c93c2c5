/*
 * Shrinks an image until its longer side is at most longestSide, keeping its aspect ratio, then
 * saves it as JPEG at `quality` into a byte array.
 */
#include "core/net/UploadJpeg.h"

#include <QBuffer>
#include <QImage>

namespace UploadJpeg {

QByteArray encode(const QImage &image)
{
    if (image.isNull())
        return {};
    // For example, 6000×4000 becomes 4032×2688, while 3000×2000 is sent unscaled.
    const QImage sent = qMax(image.width(), image.height()) > longestSide
        ? image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!sent.save(&buffer, "JPEG", quality))
        return {};
    return jpeg;
}

} // namespace UploadJpeg
