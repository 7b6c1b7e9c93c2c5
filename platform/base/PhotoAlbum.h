#pragma once

#include <QString>

class QImage;

// The phone's photo album: pictures saved by the app land in a Pictures folder
// under the data directory. A value type, so it can be handed to a background
// thread; make it on the main thread, where the data directory is settled.
class PhotoAlbum
{
public:
    PhotoAlbum();
    explicit PhotoAlbum(const QString &directory);

    QString directory() const { return m_directory; }

    // Writes the image as a new PNG file. Safe on any thread. False when there is
    // no image or the folder or file cannot be written.
    bool saveImage(const QImage &image) const;

private:
    QString m_directory;
};
