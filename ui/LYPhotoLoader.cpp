#include "ui/LYPhotoLoader.h"

#include "platform/base/Dispatch.h"

namespace {
std::shared_ptr<LYPhotoLoader> &sharedLoader()
{
    static std::shared_ptr<LYPhotoLoader> loader = std::make_shared<LYPhotoLoader>();
    return loader;
}
} // namespace

LYPhotoLoader::~LYPhotoLoader() = default;

QImage LYPhotoLoader::cachedImage(const QString &)
{
    return {};
}

void LYPhotoLoader::load(const QString &, QObject *context, Progress, Completion done)
{
    Dispatch::async(context, [done = std::move(done)] { done(QImage()); });
}

LYPhotoLoader *LYPhotoLoader::shared()
{
    return sharedLoader().get();
}

void LYPhotoLoader::setShared(std::shared_ptr<LYPhotoLoader> loader)
{
    sharedLoader() = loader ? std::move(loader) : std::make_shared<LYPhotoLoader>();
}
