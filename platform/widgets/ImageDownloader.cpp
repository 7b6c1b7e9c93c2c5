#include "platform/widgets/ImageDownloader.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Decoded images kept in memory: some screens' worth of photos and thumbnails.
constexpr qsizetype memoryBudgetBytes = 6 * 1024 * 1024;
// No image needs more pixels than a full-screen photo at twice the phone's points.
constexpr int wholeScreenPixels = 2 * 667;

QString cacheKey(const QUrl &url, const QSize &shownSize)
{
    const QString address = url.toString();
    if (!shownSize.isValid() || shownSize.isEmpty())
        return address;
    return address + QStringLiteral("@%1x%2").arg(shownSize.width()).arg(shownSize.height());
}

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

QImage ImageDownloader::decode(const QByteArray &bytes, const QSize &shownSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (natural.isValid() && !natural.isEmpty()) {
        const QSize needed = shownSize.isValid() && !shownSize.isEmpty()
                                 ? natural.scaled(shownSize, Qt::KeepAspectRatioByExpanding)
                                 : natural.scaled(QSize(wholeScreenPixels, wholeScreenPixels), Qt::KeepAspectRatio);
        if (needed.width() < natural.width() && !needed.isEmpty())
            reader.setScaledSize(needed);
    }
    return reader.read();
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

void ImageDownloader::remember(const QString &key, const QImage &image)
{
    m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

QImage ImageDownloader::cachedImage(const QUrl &url)
{
    const QString key = cacheKey(url, {});
    if (const QImage *image = m_memory.object(key))
        return *image;
    QFile file(diskPath(url));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = decode(file.readAll(), {});
    if (!image.isNull())
        remember(key, image);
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

void ImageDownloader::downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion,
                                    const QSize &shownSize)
{
    if (!context)
        return;
    auto deliver = [context, completion = std::move(completion)](const QImage &image, const QString &error) {
        // Even an answer at hand comes later, as a download's would.
        Dispatch::async(context, [completion, image, error] {
            if (completion)
                completion(image, error);
        });
    };
    if (!isSupported(url)) {
        deliver({}, QStringLiteral("unsupported address: %1").arg(url.toString()));
        return;
    }
    const QString key = cacheKey(url, shownSize);
    if (const QImage *cached = m_memory.object(key)) {
        deliver(*cached, {});
        return;
    }
    const bool running = m_waiting.contains(key);
    m_waiting[key].append({context, std::move(progress), std::move(deliver)});
    if (!running)
        fetch(key, url, shownSize);
}

void ImageDownloader::fetch(const QString &key, const QUrl &url, const QSize &shownSize)
{
    const QString path = diskPath(url);
    Dispatch::background<QImage>(
        this,
        [path, shownSize] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? decode(file.readAll(), shownSize) : QImage();
        },
        [this, key, url, shownSize](const QImage &image) {
            if (!image.isNull()) {
                remember(key, image);
                answer(key, image, {});
                return;
            }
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
            connect(reply, &QNetworkReply::finished, this,
                    [this, reply, key, shownSize] { finished(reply, key, shownSize); });
        });
}

void ImageDownloader::finished(QNetworkReply *reply, const QString &key, const QSize &shownSize)
{
    reply->deleteLater();
    const QUrl url = reply->request().url();
    if (reply->error() != QNetworkReply::NoError) {
        answer(key, {}, reply->errorString());
        return;
    }
    const QByteArray bytes = reply->readAll();
    const QString directory = cacheDirectory();
    const QString path = diskPath(url);
    Dispatch::background<QImage>(
        this,
        [bytes, directory, path, shownSize] {
            QImage image = decode(bytes, shownSize);
            if (!image.isNull())
                writeCacheFile(directory, path, bytes);
            return image;
        },
        [this, key, url](const QImage &image) {
            if (image.isNull()) {
                answer(key, {}, QStringLiteral("not an image: %1").arg(url.toString()));
                return;
            }
            remember(key, image);
            answer(key, image, {});
        });
}

void ImageDownloader::answer(const QString &key, const QImage &image, const QString &error)
{
    const QList<Waiter> waiters = m_waiting.take(key);
    for (const Waiter &waiter : waiters) {
        if (waiter.context && waiter.completion)
            waiter.completion(image, error);
    }
}
