#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSize>

// Photos made at run time as large as a camera's, for the tests and the benchmarks alike (the
// benchmarks build without the tests' support library, hence inline here).
namespace SamplePhotos {

// A JPEG of `image`, baseline or progressive.
inline QByteArray jpegOf(const QImage &image, int quality, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A photo with a camera's detail (noise on gradients), the same bytes every run: its JPEG is
// about as large as a photo's.
inline QByteArray cameraJpeg(const QSize &size, int quality = 92)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(40);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(48));
            line[x] = qRgb((x / 16 + noise) & 0xFF, (y / 16 + noise) & 0xFF, ((x + y) / 32 + noise) & 0xFF);
        }
    }
    return jpegOf(image, quality, false);
}

// A photo of pure noise, which does not compress: 2000 x 1500 at quality 95 is about 4 MB.
inline QByteArray noiseJpeg(const QSize &size, int quality, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
    return jpegOf(image, quality, progressive);
}

} // namespace SamplePhotos
