#include "platform/widgets/ImageTransfers.h"

#include "platform/base/ReplyLimits.h"
#include "platform/widgets/ImageDownloader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Progress goes to the main thread no more often than a screen could show it.
constexpr qint64 progressInterval = 50;

// Written to a file of its own and renamed into place: a reader never sees half a
// file, and nothing waits for the disk to confirm the write (the file is only a cache).
void writeCacheFile(const QString &directory, const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(directory);
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size())
        return;
    file.close();
    std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData());
}

// Replies and decodes leave freed blocks of megabytes behind in the allocator's arenas,
// which it keeps unless asked: once nothing runs, they go back to the system.
void giveMemoryBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

ImageTransfers::ImageTransfers(Progress progress, Done done)
    : m_progress(std::move(progress))
    , m_done(std::move(done))
{
}

void ImageTransfers::start(const Job &job)
{
    m_queued.enqueue(job);
    startNext();
}

void ImageTransfers::startNext()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // An image host's redirect could lead anywhere, another host or port of the phone's
        // own network included: none is followed, and the download fails on its status.
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    while (m_running < maxRunning && !m_queued.isEmpty()) {
        const Job job = m_queued.dequeue();
        ++m_running;
        QNetworkRequest request(job.url);
        request.setTransferTimeout(job.transferTimeout);
        // A refused reply must close its connection, so that the host stops sending: an HTTP/2
        // stream would only be reset, its connection kept open for others.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        QNetworkReply *reply = m_network->get(request);
        ReplyLimits::apply(reply, job.maxReplyBytes, job.deadline);
        auto sinceLast = std::make_shared<QElapsedTimer>();
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, key = job.key, sinceLast](qint64 received, qint64 total) {
                    if (sinceLast->isValid() && !sinceLast->hasExpired(progressInterval) && received != total)
                        return;
                    sinceLast->start();
                    m_progress(key, received, total);
                });
        connect(reply, &QNetworkReply::finished, this, [this, reply, job] { finished(reply, job); });
    }
}

void ImageTransfers::finished(QNetworkReply *reply, const Job &job)
{
    reply->deleteLater();
    const QString address = job.url.toString();
    switch (ReplyLimits::breach(reply)) {
    case ReplyLimits::Breach::TooLarge:
        settle(job, {}, QStringLiteral("reply larger than %1 bytes: %2").arg(job.maxReplyBytes).arg(address));
        return;
    case ReplyLimits::Breach::Deadline:
        settle(job, {}, QStringLiteral("no image within %1 ms: %2").arg(job.deadline).arg(address));
        return;
    case ReplyLimits::Breach::None:
        break;
    }
    if (reply->error() != QNetworkReply::NoError) {
        settle(job, {}, reply->errorString());
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        settle(job, {}, QStringLiteral("HTTP status %1: %2").arg(status).arg(address));
        return;
    }
    decode(job, reply->readAll());
}

void ImageTransfers::decode(const Job &job, const QByteArray &bytes)
{
    // Decoded on the pool, so that this thread goes on receiving the other downloads.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, job] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        settle(job, image, image.isNull() ? QStringLiteral("not an image: %1").arg(job.url.toString()) : QString());
    });
    watcher->setFuture(QtConcurrent::run([bytes, job] {
        QImage image = ImageDownloader::decode(bytes, job.shownSize);
        if (!image.isNull())
            writeCacheFile(job.cacheDirectory, job.cachePath, bytes);
        return image;
    }));
}

void ImageTransfers::settle(const Job &job, const QImage &image, const QString &error)
{
    --m_running;
    m_done(job.key, image, error);
    startNext();
    if (m_running == 0)
        giveMemoryBack();
}
