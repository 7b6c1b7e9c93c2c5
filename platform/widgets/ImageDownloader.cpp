#include "platform/widgets/ImageDownloader.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/ImageDecodeBounds.h"
#include "platform/base/Paths.h"
#include "platform/base/ReplyLimits.h"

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
// How far an image covering its shown size may reach past it on its long side (a
// panorama filling a square), before it is fitted into that much instead.
constexpr int maxStretch = 4;

bool isDecodedFormat(const QByteArray &format)
{
    return format == "jpeg" || format == "png" || format == "gif" || format == "bmp" || format == "webp";
}

bool isSized(const QSize &shownSize)
{
    return shownSize.isValid() && !shownSize.isEmpty();
}

// The size `natural` is decoded at: covering `shownSize`, or within a whole screen without
// one; never enlarged, never past largestDecodedSize().
QSize sizeToDecode(const QSize &natural, const QSize &shownSize)
{
    const QSize limit = ImageDownloader::largestDecodedSize(shownSize);
    QSize target = isSized(shownSize) ? natural.scaled(shownSize, Qt::KeepAspectRatioByExpanding)
                                      : natural.scaled(limit, Qt::KeepAspectRatio);
    if (target.width() > limit.width() || target.height() > limit.height())
        target = natural.scaled(limit, Qt::KeepAspectRatio);
    if (target.width() >= natural.width() || target.height() >= natural.height())
        return natural;
    return target.expandedTo(QSize(1, 1));
}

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
    // An image host's redirect could lead anywhere, another host or port of the phone's own
    // network included: none is followed, and the download fails on its status.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QSize ImageDownloader::largestDecodedSize(const QSize &shownSize)
{
    return isSized(shownSize) ? shownSize * maxStretch : QSize(wholeScreenPixels, wholeScreenPixels);
}

QImage ImageDownloader::decode(const QByteArray &bytes, const QSize &shownSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (!isDecodedFormat(format))
        return {};
    // Judged from the header before anything is decoded: a few bytes can claim a picture
    // of gigabytes, and a GIF is drawn on a screen larger than its frame says.
    const QSize natural = reader.size();
    const QSize canvas = ImageDecodeBounds::canvasSize(format, bytes.left(16), natural);
    if (!canvas.isValid())
        return {};
    const QSize target = sizeToDecode(natural, shownSize);
    if (ImageDecodeBounds::bytesOf(ImageDecodeBounds::decodedSize(format, canvas, target)) > maxDecodeBytes)
        return {};
    if (format == "jpeg") {
        QBuffer whole;
        whole.setData(bytes);
        whole.open(QIODevice::ReadOnly);
        if (!ImageDecodeBounds::jpegIsComplete(&whole))
            return {};
    }
    if (target != natural)
        reader.setScaledSize(target);
    const QImage image = reader.read();
    // Whatever a lying header made the decoder do, what is kept is no larger than it is shown.
    if (image.width() > target.width() || image.height() > target.height())
        return image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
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
            QNetworkReply *reply = m_network->get(request);
            ReplyLimits::apply(reply, m_maxReplyBytes, m_deadline);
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
    switch (ReplyLimits::breach(reply)) {
    case ReplyLimits::Breach::TooLarge:
        answer(key, {}, QStringLiteral("reply larger than %1 bytes: %2").arg(m_maxReplyBytes).arg(url.toString()));
        return;
    case ReplyLimits::Breach::Deadline:
        answer(key, {}, QStringLiteral("no image within %1 ms: %2").arg(m_deadline).arg(url.toString()));
        return;
    case ReplyLimits::Breach::None:
        break;
    }
    if (reply->error() != QNetworkReply::NoError) {
        answer(key, {}, reply->errorString());
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        answer(key, {}, QStringLiteral("HTTP status %1: %2").arg(status).arg(url.toString()));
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
