#include "platform/widgets/ImageTransfers.h"

#include "platform/base/ImageDiskCache.h"
#include "platform/base/ReplyLimits.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Progress goes to the main thread no more often than a screen could show it.
constexpr qint64 progressInterval = 50;

// A host is its scheme, name and port: what one server answers.
QString hostOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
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
    m_queued.append(job);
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
    while (m_running < maxRunning) {
        const auto next = std::find_if(m_queued.cbegin(), m_queued.cend(), [this](const Job &job) {
            return m_runningPerHost.value(hostOf(job.url)) < maxRunningPerHost;
        });
        if (next == m_queued.cend())
            return;
        const Job job = *next;
        m_queued.erase(next);
        run(job);
    }
}

void ImageTransfers::run(const Job &job)
{
    ++m_running;
    ++m_runningPerHost[hostOf(job.url)];
    // Qt's transfer time-out: no byte received for that long ends the reply.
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
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        settle(job, {}, QStringLiteral("nothing received for %1 ms: %2").arg(job.transferTimeout).arg(address));
        return;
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
    struct Decoded
    {
        QImage image;
        bool refused = false;
    };
    auto *watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, job] {
        const Decoded decoded = watcher->result();
        watcher->deleteLater();
        const QString address = job.url.toString();
        const QString error = decoded.refused ? QStringLiteral("refused for its cost: %1").arg(address)
            : decoded.image.isNull()          ? QStringLiteral("not an image: %1").arg(address)
                                              : QString();
        settle(job, decoded.image, error, decoded.refused);
    });
    watcher->setFuture(QtConcurrent::run([bytes, job] {
        Decoded decoded;
        decoded.image = ImageDownloader::decode(bytes, job.shownSize, job.showing, &decoded.refused);
        if (!decoded.image.isNull())
            job.disk->write(job.diskName, ImageDownloader::keptCopy(bytes));
        return decoded;
    }));
}

void ImageTransfers::settle(const Job &job, const QImage &image, const QString &error, bool refused)
{
    --m_running;
    const QString host = hostOf(job.url);
    if (--m_runningPerHost[host] <= 0)
        m_runningPerHost.remove(host);
    m_done(job.key, image, error, refused);
    startNext();
    if (m_running == 0)
        giveMemoryBack();
}
