#pragma once

#include <QByteArray>
#include <QColor>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

// Photo files made at run time for the tests of picking and uploading photos.
namespace TestPhotos {

// A JPEG of `size` in one colour, with `transformation` as its EXIF orientation.
bool writeJpeg(const QString &path, const QSize &size, const QColor &colour,
               QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone);
// A grey JPEG of `size`: one byte a pixel while it is made, for photos of 100 megapixels.
bool writeGreyJpeg(const QString &path, const QSize &size);
// A small JPEG whose header claims `claimed`, as a photo too large to open would.
QByteArray jpegClaiming(const QSize &claimed, bool progressive = false);
bool writeJpegClaiming(const QString &path, const QSize &claimed, bool progressive = false);
// A PNG header claiming `claimed` at `bitDepth` bits per RGBA channel, and no picture after it.
bool writePngClaiming(const QString &path, const QSize &claimed, int bitDepth = 8);
// A file named like a picture that holds text.
bool writeNotAnImage(const QString &path);

} // namespace TestPhotos
