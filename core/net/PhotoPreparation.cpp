/*
 * Prepares picked photos on a single-thread pool: it decodes at a reduced size, encodes the upload
 * JPEG and scales a preview. Each prepare call creates a PhotoJob under the caller's context, with
 * a watcher under the job. Deleting the job sets a shared cancel flag and deletes the watcher, so
 * the result is dropped and work not yet begun is skipped.
 */
#include "core/net/PhotoPreparation.h"

#include "core/net/UploadJpeg.h"
#include "platform/base/ApplicationTeardown.h"
#include "platform/base/PickedPhoto.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace {

QThreadPool *photoWorker()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool;
        // One thread means at most one decoded photo is in memory at a time; further photos queue.
        pool->setMaxThreadCount(1);
        // Photos still queued at quit are nobody's any more: only the one being read is waited for.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, pool, &QThreadPool::clear);
        ApplicationTeardown::own(pool);
    }
    return pool;
}

// Tells the worker that nobody waits for the photo any more.
class PhotoJob : public QObject
{
public:
    explicit PhotoJob(QObject *context)
        : QObject(context)
    {
    }
    // The worker reads the flag only before it starts, so a photo already being decoded finishes
    // anyway and its result is ignored.
    ~PhotoJob() override { cancelled->store(true); }

    // Held by shared_ptr so the worker's copy stays valid after the job is deleted.
    const std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
};

} // namespace

namespace PhotoPreparation {

PreparedPhoto prepared(const PickedPhoto &photo, const QSize &previewPixels)
{
    const QImage image = photo.read(UploadJpeg::longestSide);
    PreparedPhoto result;
    result.jpeg = UploadJpeg::encode(image);
    if (result.jpeg.isEmpty())
        return {};
    // If either side is already within the preview, the image is used as is, because expanding
    // scaling would enlarge it. For example, 800×600 into 400×400 is scaled to 533×400, while
    // 300×900 is kept.
    const bool covers = image.width() <= previewPixels.width() || image.height() <= previewPixels.height();
    result.preview = previewPixels.isEmpty() || covers
        ? image
        : image.scaled(previewPixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return result;
}

QObject *prepare(const PickedPhoto &photo, const QSize &previewPixels, QObject *context,
                 std::function<void(const PreparedPhoto &)> done)
{
    auto *job = new PhotoJob(context);
    auto *watcher = new QFutureWatcher<PreparedPhoto>(job);
    // The watcher is a child of the job, so deleting the job deletes the watcher and finished
    // never reaches done.
    QObject::connect(watcher, &QFutureWatcherBase::finished, job, [job, watcher, done = std::move(done)] {
        const PreparedPhoto result = watcher->result();
        // The job is scheduled for deletion before done runs, so done may replace it with a new
        // job.
        job->deleteLater();
        done(result);
    });
    watcher->setFuture(QtConcurrent::run(photoWorker(), [photo, previewPixels, cancelled = job->cancelled] {
        return cancelled->load() ? PreparedPhoto{} : prepared(photo, previewPixels);
    }));
    return job;
}

} // namespace PhotoPreparation
