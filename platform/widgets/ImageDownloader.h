#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <functional>

class ImageTransfers;
class QThread;

// Downloads images over http and https, keeping decoded images in a memory cache of
// bounded size (least recently used go first) and the downloaded files in a disk cache
// under the data folder. Replies are received, files read, decoded and written on
// background threads, a few downloads at a time (ImageTransfers); only decoded pictures
// cross. Callbacks are tied to a context object and run on the main thread; a context
// that is gone gets nothing.
// An image host is outside input: like the app's server client, a download follows no
// redirect, reads no reply larger than maxReplyBytes and ends at its deadline however it
// progresses, and a picture is decoded no larger than it is shown, whatever its header says.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // A null image and a reason when there is none.
    using Completion = std::function<void(const QImage &image, const QString &error)>;

    static ImageDownloader &shared();
    ~ImageDownloader() override;

    // Answers from the caches when it can, else downloads; one download per address and
    // size. With a `shownSize` (device pixels) the image is decoded no larger than it
    // takes to cover that size; without one, no larger than a whole screen.
    void downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion,
                       const QSize &shownSize = {});
    // The whole image from memory or, decoded on a worker, from disk; a null image when it
    // is in neither. Never downloads.
    void cachedImage(const QUrl &url, QObject *context, Completion completion);
    // The whole image if the memory cache holds it, else a null image: at once, nothing decoded.
    QImage memoryImage(const QUrl &url) const;
    void clearMemory();
    void clearDisk();
    QString cacheDirectory() const;
    void setCacheDirectory(const QString &path) { m_cacheDirectory = path; }
    // Milliseconds without progress before a download fails.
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
    static constexpr int defaultTransferTimeout = 60000;
    static constexpr int defaultDeadline = 90000;
    // A picture whose decoding would hold more than this on its way to its shown size (a
    // PNG or GIF of 12 megapixels decoded whole, 6 at 16 bits a channel, a progressive JPEG
    // of 16) is refused.
    static constexpr qint64 maxDecodeBytes = 12'000'000 * 4;

    static bool isSupported(const QUrl &url);
    // `bytes` decoded, scaled down as downloadImage says for `shownSize`; null for what is
    // no JPEG, PNG, GIF, BMP or WebP picture, or would cost more than maxDecodeBytes to
    // decode. Any thread.
    static QImage decode(const QByteArray &bytes, const QSize &shownSize);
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

    explicit ImageDownloader(QObject *parent);
    QString diskPath(const QUrl &url) const;
    void remember(const QString &key, const QImage &image);
    void fetch(const QString &key, const QUrl &url, const QSize &shownSize);
    void progressed(const QString &key, qint64 received, qint64 total);
    void downloaded(const QString &key, const QImage &image, const QString &error);
    void answer(const QString &key, const QImage &image, const QString &error);

    QThread *m_transfersThread = nullptr;
    QPointer<ImageTransfers> m_transfers;
    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
    QString m_cacheDirectory;
    int m_transferTimeout = defaultTransferTimeout;
    int m_deadline = defaultDeadline;
    qint64 m_maxReplyBytes = defaultMaxReplyBytes;
};
