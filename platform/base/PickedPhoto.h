#pragma once

#include <QImage>
#include <QString>

// A photo the user picked: a file of the album, or an image already in memory. A phone
// photo takes longer than a frame to decode, so the picker only reads a file's header;
// reading the photo itself is for a worker (read() is safe on any thread).
class PickedPhoto
{
public:
    enum class Verdict { Readable, NotAnImage, TooLarge };

    // Past any camera a phone user carries (100 megapixels and more open).
    static constexpr qint64 maxPixels = 200'000'000;
    // A format without decoding at a reduced size is decoded whole: at most a 24-megapixel
    // picture of 8 bits a channel (12 at 16 bits), so that six photos stay within what a
    // phone spares the form; a progressive JPEG's decoder holds at most as much. Under Qt's
    // own allocation limit, which stays as it is.
    static constexpr qint64 maxWholeDecodeBytes = 24'000'000 * 4;

    PickedPhoto() = default;
    // An image in memory is a photo picked as it is.
    PickedPhoto(const QImage &image); // NOLINT(google-explicit-constructor)
    // A file that check() found readable.
    static PickedPhoto fromFile(const QString &path);

    bool isNull() const { return m_path.isEmpty() && m_image.isNull(); }
    QString filePath() const { return m_path; }

    // Whether the file at `path` opens as a photo, judged from its header alone.
    static Verdict check(const QString &path);

    // The photo upright and no larger than `longestSide` pixels on its long side; null
    // when it does not decode, is cut short, or is larger than check() lets through. A
    // JPEG is decoded at a reduced size, never whole.
    QImage read(int longestSide) const;

private:
    QString m_path;
    QImage m_image;
};
