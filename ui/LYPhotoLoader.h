#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// Where the photo browser gets its large images: the platform's image cache and
// downloader. Tests put a scripted loader in its place.
class LYPhotoLoader
{
public:
    using Progress = std::function<void(qint64 receivedBytes, qint64 expectedBytes)>;
    using Completion = std::function<void(const QImage &image)>;

    virtual ~LYPhotoLoader();

    // The image already at hand for `url` in memory, else a null image; one on disk comes
    // through load(), decoded on a worker.
    virtual QImage cachedImage(const QString &url);
    // Downloads `url`, trying again URLs that failed before (not a picture refused for its
    // cost, which would be refused again), decoded as the one photo shown. Progress and completion
    // (a null image on failure) run on the main thread, never after `context` is gone.
    virtual void load(const QString &url, QObject *context, Progress progress, Completion done);

    static LYPhotoLoader *shared();
    // Null puts the platform's downloader back.
    static void setShared(std::shared_ptr<LYPhotoLoader> loader);
};
