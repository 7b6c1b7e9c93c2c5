/*
 * Saves images as new PNG files named from the current time to the millisecond, in a folder fixed
 * when the album is made.
 */
#include "platform/base/PhotoAlbum.h"

#include "platform/base/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

PhotoAlbum::PhotoAlbum()
    : PhotoAlbum(QDir(Paths::dataDirectory()).filePath(QStringLiteral("Pictures")))
{
}

PhotoAlbum::PhotoAlbum(const QString &directory)
    : m_directory(directory)
{
}

bool PhotoAlbum::saveImage(const QImage &image) const
{
    // mkpath also succeeds when the folder exists already.
    if (image.isNull() || !QDir().mkpath(m_directory))
        return false;
    const QDir dir(m_directory);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"));
    // Opening with NewOnly claims the name atomically, so two saves at once never share a file.
    for (int n = 0; n < 1000; ++n) {
        const QString name =
            n == 0 ? QStringLiteral("IMG_%1.png").arg(stamp) : QStringLiteral("IMG_%1_%2.png").arg(stamp).arg(n);
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Any open failure other than an existing file ends the save instead of trying the
            // next name.
            if (file.exists())
                continue;
            return false;
        }
        QImageWriter writer(&file, "png");
        if (writer.write(image))
            return true;
        // A half-written file is removed, so the album never keeps a broken picture.
        file.remove();
        return false;
    }
    return false;
}
