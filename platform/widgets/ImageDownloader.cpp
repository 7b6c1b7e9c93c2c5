#include "platform/widgets/ImageDownloader.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/ImageDecodeBounds.h"
#include "platform/base/ImageDiskCache.h"
#include "platform/base/Paths.h"
#include "platform/widgets/ImageTransfers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QThread>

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

// One download: the same picture for the same place, within the same allowance.
QString downloadKey(const QString &memoryKey, ImageDownloader::Showing showing)
{
    return showing == ImageDownloader::Showing::AloneFullScreen ? memoryKey + QStringLiteral("#alone") : memoryKey;
}

QString refusal(const QUrl &url)
{
    return QStringLiteral("refused for its cost: %1").arg(url.toString());
}

QString diskName(const QUrl &url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex());
}

// Decodes dearer than any picture among others may take (a photo shown alone, the disk
// cache's copy of a large picture) run one at a time: the photo browser asks for its
// neighbours beside the photo shown, and four downloads may end together.
QMutex &aloneDecodes()
{
    static QMutex mutex;
    return mutex;
}

// Bytes a picture within keptSide may take on disk as it came: a photo that size, and some.
constexpr qint64 keptBytesAsIs = 2 * 1024 * 1024;
constexpr int keptJpegQuality = 90;

struct Decoded
{
    QImage image;
    bool refused = false;
};

// `bytes` decoded at the size `targetFor` gives for its natural size, within `maxCost`.
Decoded decodeWithin(const QByteArray &bytes, const std::function<QSize(const QSize &)> &targetFor, qint64 maxCost,
                     qint64 aloneAbove)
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
    const QSize target = targetFor(natural);
    QBuffer whole;
    whole.setData(bytes);
    whole.open(QIODevice::ReadOnly);
    const qint64 cost = ImageDecodeBounds::decodeBytes(format, &whole, canvas, target);
    if (cost < 0)
        return {};
    if (cost > maxCost)
        return {{}, true};
    if (format == "jpeg") {
        whole.seek(0);
        if (!ImageDecodeBounds::jpegIsComplete(&whole))
            return {};
    }
    if (target != natural)
        reader.setScaledSize(target);
    QImage image;
    if (cost > aloneAbove) {
        const QMutexLocker alone(&aloneDecodes());
        image = reader.read();
    } else {
        image = reader.read();
    }
    // 16 bits a channel show no better on a phone's screen than 8, at half the memory.
    if (image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Whatever a lying header made the decoder do, what is kept is no larger than it is shown.
    if (image.width() > target.width() || image.height() > target.height())
        return {image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
    return {image};
}

} // namespace

ImageDownloader::ImageDownloader(QObject *parent)
    : QObject(parent)
    , m_transfersThread(new QThread(this))
    , m_disk(std::make_shared<ImageDiskCache>(QString(), defaultDiskBudget))
{
    m_memory.setMaxCost(memoryBudgetBytes);
    // The transfers' callbacks run on their thread; this object outlives that thread.
    m_transfers = new ImageTransfers(
        [this](const QString &key, qint64 received, qint64 total) {
            QMetaObject::invokeMethod(this, [this, key, received, total] { progressed(key, received, total); });
        },
        [this](const QString &key, const QImage &image, const QString &error, bool refused) {
            QMetaObject::invokeMethod(this,
                                      [this, key, image, error, refused] { downloaded(key, image, error, refused); });
        });
    m_transfers->moveToThread(m_transfersThread);
    m_transfersThread->setObjectName(QStringLiteral("image transfers"));
    m_transfersThread->start();
}

ImageDownloader::~ImageDownloader()
{
    // What is still downloading ends on its own thread, before anything it calls back goes.
    ImageTransfers *transfers = m_transfers.data();
    QMetaObject::invokeMethod(
        transfers, [transfers] { delete transfers; }, Qt::BlockingQueuedConnection);
    m_transfersThread->quit();
    m_transfersThread->wait();
    // Once the application is gone no event reaches that thread any more: its object goes
    // from here, the thread being over.
    delete m_transfers.data();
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

QImage ImageDownloader::decode(const QByteArray &bytes, const QSize &shownSize, Showing showing, bool *refused)
{
    const qint64 maxCost = showing == Showing::AloneFullScreen ? maxAloneDecodeBytes : maxDecodeBytes;
    const Decoded decoded = decodeWithin(
        bytes, [&shownSize](const QSize &natural) { return sizeToDecode(natural, shownSize); }, maxCost,
        maxDecodeBytes);
    if (refused)
        *refused = decoded.refused;
    return decoded.image;
}

QByteArray ImageDownloader::keptCopy(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize natural = QImageReader(&buffer).size();
    const bool larger = natural.width() > keptSide || natural.height() > keptSide;
    if (!larger && bytes.size() <= keptBytesAsIs)
        return bytes;
    // A photo of up to 4096 pixels a side is decoded whole on its way: as dear as one shown alone.
    const QSize box(keptSide, keptSide);
    const QImage image = decodeWithin(
                             bytes,
                             [&box](const QSize &size) {
                                 return size.width() > box.width() || size.height() > box.height()
                                     ? size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                                     : size;
                             },
                             maxAloneDecodeBytes, maxDecodeBytes)
                             .image;
    if (image.isNull())
        return bytes;
    QByteArray copy;
    QBuffer out(&copy);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, image.hasAlphaChannel() ? "png" : "jpeg");
    writer.setQuality(keptJpegQuality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image) || copy.size() >= bytes.size())
        return bytes;
    return copy;
}

QString ImageDownloader::cacheDirectory() const
{
    return m_cacheDirectory.isEmpty() ? QDir(Paths::dataDirectory()).filePath(QStringLiteral("ImageCache"))
                                      : m_cacheDirectory;
}

std::shared_ptr<ImageDiskCache> ImageDownloader::diskCache() const
{
    m_disk->setDirectory(cacheDirectory());
    return m_disk;
}

qint64 ImageDownloader::diskBudget() const
{
    return m_disk->budget();
}

void ImageDownloader::setDiskBudget(qint64 bytes)
{
    m_disk->setBudget(bytes);
}

void ImageDownloader::remember(const QString &key, const QImage &image)
{
    m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

QImage ImageDownloader::memoryImage(const QUrl &url) const
{
    const QImage *image = m_memory.object(cacheKey(url, {}));
    return image ? *image : QImage();
}

void ImageDownloader::cachedImage(const QUrl &url, QObject *context, Completion completion)
{
    if (!context || !completion)
        return;
    const QString key = cacheKey(url, {});
    if (const QImage *image = m_memory.object(key)) {
        Dispatch::async(context, [completion, image = *image] { completion(image, {}); });
        return;
    }
    // A file of the disk cache takes longer than a frame to decode: never on this thread.
    QPointer<QObject> asker(context);
    Dispatch::background<QImage>(
        this, [disk = diskCache(), name = diskName(url)] { return decode(disk->read(name), {}); },
        [this, key, asker, completion](const QImage &image) {
            if (!image.isNull())
                remember(key, image);
            if (asker)
                completion(image, image.isNull() ? QStringLiteral("not in the cache") : QString());
        });
}

void ImageDownloader::clearMemory()
{
    m_memory.clear();
}

void ImageDownloader::clearDisk()
{
    diskCache()->clear();
}

void ImageDownloader::downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion,
                                    const QSize &shownSize, Showing showing)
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
    const QString memoryKey = cacheKey(url, shownSize);
    if (const QImage *cached = m_memory.object(memoryKey)) {
        deliver(*cached, {});
        return;
    }
    const QString key = downloadKey(memoryKey, showing);
    if (m_refused.contains(key)) {
        deliver({}, refusal(url));
        return;
    }
    const bool running = m_waiting.contains(key);
    Pending &pending = m_waiting[key];
    pending.memoryKey = memoryKey;
    pending.waiters.append({context, std::move(progress), std::move(deliver)});
    if (!running)
        fetch(key, url, shownSize, showing);
}

void ImageDownloader::fetch(const QString &key, const QUrl &url, const QSize &shownSize, Showing showing)
{
    std::shared_ptr<ImageDiskCache> disk = diskCache();
    Dispatch::background<Decoded>(
        this,
        [disk, name = diskName(url), shownSize, showing] {
            Decoded decoded;
            decoded.image = decode(disk->read(name), shownSize, showing, &decoded.refused);
            return decoded;
        },
        [this, key, url, shownSize, showing, disk](const Decoded &decoded) {
            if (!decoded.image.isNull() || decoded.refused) {
                downloaded(key, decoded.image, decoded.refused ? refusal(url) : QString(), decoded.refused);
                return;
            }
            ImageTransfers::Job job;
            job.key = key;
            job.url = url;
            job.shownSize = shownSize;
            job.showing = showing;
            job.disk = disk;
            job.diskName = diskName(url);
            job.transferTimeout = m_transferTimeout;
            job.deadline = m_deadline;
            job.maxReplyBytes = m_maxReplyBytes;
            QMetaObject::invokeMethod(m_transfers, [transfers = m_transfers.data(), job] { transfers->start(job); });
        });
}

void ImageDownloader::progressed(const QString &key, qint64 received, qint64 total)
{
    for (const Waiter &waiter : m_waiting.value(key).waiters) {
        if (waiter.context && waiter.progress)
            waiter.progress(received, total);
    }
}

void ImageDownloader::downloaded(const QString &key, const QImage &image, const QString &error, bool refused)
{
    if (!image.isNull())
        remember(m_waiting.value(key).memoryKey, image);
    if (refused)
        m_refused.insert(key);
    answer(key, image, error);
}

void ImageDownloader::answer(const QString &key, const QImage &image, const QString &error)
{
    const QList<Waiter> waiters = m_waiting.take(key).waiters;
    for (const Waiter &waiter : waiters) {
        if (waiter.context && waiter.completion)
            waiter.completion(image, error);
    }
}
