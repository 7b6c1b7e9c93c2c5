#include "platform/widgets/ImageDownloader.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

namespace {
constexpr qsizetype memoryBudgetBytes = 64 * 1024 * 1024;
} // namespace

ImageDownloader::ImageDownloader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_memory.setMaxCost(memoryBudgetBytes);
}

ImageDownloader &ImageDownloader::shared()
{
    // Lives as long as the app, and goes while the application is still whole.
    static QPointer<ImageDownloader> instance;
    if (!instance) {
        instance = new ImageDownloader(nullptr);
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

bool ImageDownloader::isSupported(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString ImageDownloader::cacheDirectory() const
{
    return m_cacheDirectory.isEmpty() ? QDir(Paths::dataDirectory()).filePath(QStringLiteral("ImageCache"))
                                      : m_cacheDirectory;
}

QString ImageDownloader::diskPath(const QUrl &url) const
{
    const QByteArray key = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return QDir(cacheDirectory()).filePath(QString::fromLatin1(key));
}

void ImageDownloader::remember(const QUrl &url, const QImage &image)
{
    m_memory.insert(url.toString(), new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

QImage ImageDownloader::cachedImage(const QUrl &url)
{
    if (const QImage *image = m_memory.object(url.toString()))
        return *image;
    QFile file(diskPath(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = QImage::fromData(file.readAll());
    if (!image.isNull())
        remember(url, image);
    return image;
}

void ImageDownloader::clearMemory()
{
    m_memory.clear();
}

void ImageDownloader::clearDisk()
{
    QDir(cacheDirectory()).removeRecursively();
}

void ImageDownloader::downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion)
{
    if (!context)
        return;
    auto answer = [context, completion = std::move(completion)](const QImage &image, const QString &error) {
        // Even an answer at hand comes later, as a download's would.
        Dispatch::async(context, [completion, image, error] {
            if (completion)
                completion(image, error);
        });
    };
    if (!isSupported(url)) {
        answer({}, QStringLiteral("unsupported address: %1").arg(url.toString()));
        return;
    }
    if (const QImage cached = cachedImage(url); !cached.isNull()) {
        answer(cached, {});
        return;
    }
    const QString key = url.toString();
    const bool running = m_waiting.contains(key);
    m_waiting[key].append({context, std::move(progress), [answer](const QImage &i, const QString &e) { answer(i, e); }});
    if (running)
        return;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_transferTimeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, key](qint64 received, qint64 total) {
        for (const Waiter &waiter : m_waiting.value(key)) {
            if (waiter.context && waiter.progress)
                waiter.progress(received, total);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void ImageDownloader::finished(QNetworkReply *reply)
{
    reply->deleteLater();
    const QUrl url = reply->request().url();
    const QList<Waiter> waiters = m_waiting.take(url.toString());
    QImage image;
    QString error;
    if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else {
        const QByteArray bytes = reply->readAll();
        image = QImage::fromData(bytes);
        if (image.isNull()) {
            error = QStringLiteral("not an image: %1").arg(url.toString());
        } else {
            remember(url, image);
            QDir().mkpath(cacheDirectory());
            QSaveFile file(diskPath(url));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
                file.commit();
            }
        }
    }
    for (const Waiter &waiter : waiters) {
        if (waiter.context && waiter.completion)
            waiter.completion(image, error);
    }
}
