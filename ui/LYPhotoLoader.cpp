/*
 * Backs the default loader with the platform's shared ImageDownloader, and keeps one process-wide
 * loader that shared() hands out as a plain pointer and setShared() can replace, for example with
 * a scripted one.
 */
#include "ui/LYPhotoLoader.h"

#include "platform/widgets/ImageDownloader.h"

#include <QUrl>

namespace {
std::shared_ptr<LYPhotoLoader> &sharedLoader()
{
    // Created on the first call; setShared() reassigns this same static, so every later shared()
    // call sees the replacement.
    static std::shared_ptr<LYPhotoLoader> loader = std::make_shared<LYPhotoLoader>();
    return loader;
}
} // namespace

LYPhotoLoader::~LYPhotoLoader() = default;

QImage LYPhotoLoader::cachedImage(const QString &url)
{
    return ImageDownloader::shared().memoryImage(QUrl(url));
}

void LYPhotoLoader::load(const QString &url, QObject *context, Progress progress, Completion done)
{
    // One photo at a time, full screen: it may cost more to decode than a cell's.
    ImageDownloader::shared().downloadImage(
        QUrl(url), context, std::move(progress),
        [done = std::move(done)](const QImage &image, const QString &) { done(image); }, {},
        ImageDownloader::Showing::AloneFullScreen);
}

LYPhotoLoader *LYPhotoLoader::shared()
{
    return sharedLoader().get();
}

void LYPhotoLoader::setShared(std::shared_ptr<LYPhotoLoader> loader)
{
    // An empty pointer installs a fresh default loader instead, so the held loader is never null.
    sharedLoader() = loader ? std::move(loader) : std::make_shared<LYPhotoLoader>();
}
