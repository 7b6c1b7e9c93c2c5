#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>

class ImageDiskCache;
class ImageTransfers;
class QThread;

// Downloads images over http and https, keeping decoded images in a memory cache of
// bounded size and the downloaded files in a disk cache under the data folder, bounded too
// (in both, the least recently used go first; a large picture is kept on disk at the size
// the app can draw it, not its own). Replies are received, files read, decoded and written
// on background threads, a few downloads at a time (ImageTransfers); only decoded pictures
// cross. Callbacks are tied to a context object and run on the main thread; a context
// that is gone gets nothing.
// An image host is outside input: like the app's server client, a download follows no
// redirect, reads no reply larger than maxReplyBytes and ends at its deadline however it
// progresses, and a picture is decoded no larger than it is shown, whatever its header says.
// A picture refused for what decoding it would cost fails as a failed download does, and
// is not downloaded again while the app runs: the same bytes would be refused again.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // A null image and a reason when there is none.
    using Completion = std::function<void(const QImage &image, const QString &error)>;
    // Whether the picture is the only one decoded for where it is shown: a photo shown
    // full screen, one at a time, may cost more to decode (maxAloneDecodeBytes) than one
    // of many on a screen; such decodes run one at a time.
    enum class Showing { AmongOthers, AloneFullScreen };

    static ImageDownloader &shared();
    ~ImageDownloader() override;

    // Answers from the caches when it can, else downloads; one download per address and
    // size. With a `shownSize` (device pixels) the image is decoded no larger than it
    // takes to cover that size; without one, no larger than a whole screen.
    void downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion,
                       const QSize &shownSize = {}, Showing showing = Showing::AmongOthers);
    // The whole image from memory or, decoded on a worker, from disk; a null image when it
    // is in neither. Never downloads.
    void cachedImage(const QUrl &url, QObject *context, Completion completion);
    // The whole image if the memory cache holds it, else a null image: at once, nothing decoded.
    QImage memoryImage(const QUrl &url) const;
    void clearMemory();
    void clearDisk();
    QString cacheDirectory() const;
    void setCacheDirectory(const QString &path) { m_cacheDirectory = path; }
    // Bytes the disk cache may hold, from its next write on.
    qint64 diskBudget() const;
    void setDiskBudget(qint64 bytes);
    // Milliseconds without a byte received before a download fails and frees its place.
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    // Milliseconds from asking until a download fails, however it progresses.
    int deadline() const { return m_deadline; }
    void setDeadline(int milliseconds) { m_deadline = milliseconds; }
    // The largest reply read; tests lower it.
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    // Bytes of decoded images the memory cache may hold, and holds.
    qsizetype memoryBudget() const { return m_memory.maxCost(); }
    void setMemoryBudget(qsizetype bytes) { m_memory.setMaxCost(bytes); }
    qsizetype memoryInUse() const { return m_memory.totalCost(); }

    // A photo from a phone camera, and some.
    static constexpr qint64 defaultMaxReplyBytes = 16 * 1024 * 1024;
    static constexpr int defaultTransferTimeout = 15000;
    static constexpr int defaultDeadline = 90000;
    // A picture whose decoding would hold more than this on its way to its shown size (a
    // PNG or GIF of 12 megapixels decoded whole, 6 at 16 bits a channel, a progressive JPEG
    // of 16) is refused.
    static constexpr qint64 maxDecodeBytes = 12'000'000 * 4;
    // Alone full screen: a progressive JPEG as large as the app's own uploads (4032 pixels a
    // side, colours at half resolution: 49 MB of coefficients and a 16 MB image), or of
    // 4032 x 3024 with colours at full resolution (73 MB and 12 MB). The copy the disk cache
    // keeps of a large picture may cost as much to make, one at a time too.
    static constexpr qint64 maxAloneDecodeBytes = 2 * maxDecodeBytes;
    // As phone apps bound theirs.
    static constexpr qint64 defaultDiskBudget = 100 * 1024 * 1024;
    // A picture is kept on disk no larger than this on either side: it covers a whole
    // screen's pixels whatever the picture's shape up to 3 : 2, with room to zoom.
    static constexpr int keptSide = 2048;

    static bool isSupported(const QUrl &url);
    // `bytes` decoded, scaled down as downloadImage says for `shownSize`; null for what is
    // no JPEG, PNG, GIF, BMP or WebP picture, or would cost more than maxDecodeBytes (alone
    // full screen: maxAloneDecodeBytes) to decode; `refused` says which. Any thread.
    static QImage decode(const QByteArray &bytes, const QSize &shownSize, Showing showing = Showing::AmongOthers,
                         bool *refused = nullptr);
    // What the disk cache keeps of a downloaded picture: the picture within keptSide when it
    // is larger, re-encoded when that takes fewer bytes than it; else `bytes`. Any thread.
    static QByteArray keptCopy(const QByteArray &bytes);
    // No image decoded for `shownSize` is larger than this on either side: covering the
    // shown size, a picture of an odd shape is cut to a few times it.
    static QSize largestDecodedSize(const QSize &shownSize);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        Progress progress;
        Completion completion;
    };
    // The waiters for one download, and where its picture goes in the memory cache.
    struct Pending
    {
        QString memoryKey;
        QList<Waiter> waiters;
    };

    explicit ImageDownloader(QObject *parent);
    std::shared_ptr<ImageDiskCache> diskCache() const;
    void remember(const QString &key, const QImage &image);
    void fetch(const QString &key, const QUrl &url, const QSize &shownSize, Showing showing);
    void progressed(const QString &key, qint64 received, qint64 total);
    void downloaded(const QString &key, const QImage &image, const QString &error, bool refused);
    void answer(const QString &key, const QImage &image, const QString &error);

    QThread *m_transfersThread = nullptr;
    QPointer<ImageTransfers> m_transfers;
    QCache<QString, QImage> m_memory;
    // Keyed by address, size and Showing: what one download answers.
    QHash<QString, Pending> m_waiting;
    // Downloads refused for their cost, by the same key; a handful at most.
    QSet<QString> m_refused;
    std::shared_ptr<ImageDiskCache> m_disk;
    QString m_cacheDirectory;
    int m_transferTimeout = defaultTransferTimeout;
    int m_deadline = defaultDeadline;
    qint64 m_maxReplyBytes = defaultMaxReplyBytes;
};
