#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// Where the photo browser and the car photo carousel get their images: the image
// cache and the downloader. This base has no cache and fails every download; the
// app installs one that does the real work.
class LYPhotoLoader
{
public:
    using Progress = std::function<void(qint64 receivedBytes, qint64 expectedBytes)>;
    using Completion = std::function<void(const QImage &image)>;

    virtual ~LYPhotoLoader();

    // The image already at hand for `url` (memory cache, then disk), else a null image.
    virtual QImage cachedImage(const QString &url);
    // Downloads `url`, trying again URLs that failed before. Progress and completion
    // (a null image on failure) run on the main thread, never after `context` is gone.
    virtual void load(const QString &url, QObject *context, Progress progress, Completion done);

    static LYPhotoLoader *shared();
    static void setShared(std::shared_ptr<LYPhotoLoader> loader);
};
