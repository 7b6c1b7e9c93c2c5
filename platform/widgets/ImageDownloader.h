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

class QNetworkAccessManager;
class QNetworkReply;

// Downloads images over http and https, keeping decoded images in a memory cache of
// bounded size (least recently used go first) and the downloaded files in a disk cache
// under the data folder. Files are read, decoded and written on background threads;
// only plain data crosses. Callbacks are tied to a context object and run on the main
// thread; a context that is gone gets nothing.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // A null image and a reason when there is none.
    using Completion = std::function<void(const QImage &image, const QString &error)>;

    static ImageDownloader &shared();

    // Answers from the caches when it can, else downloads; one download per address and
    // size. With a `shownSize` (device pixels) the image is decoded no larger than it
    // takes to cover that size; without one, no larger than a whole screen.
    void downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion,
                       const QSize &shownSize = {});
    // The whole image from memory or disk, or a null image.
    QImage cachedImage(const QUrl &url);
    void clearMemory();
    void clearDisk();
    QString cacheDirectory() const;
    void setCacheDirectory(const QString &path) { m_cacheDirectory = path; }
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    // Bytes of decoded images the memory cache may hold, and holds.
    qsizetype memoryBudget() const { return m_memory.maxCost(); }
    void setMemoryBudget(qsizetype bytes) { m_memory.setMaxCost(bytes); }
    qsizetype memoryInUse() const { return m_memory.totalCost(); }

    static bool isSupported(const QUrl &url);
    // `bytes` decoded, scaled down as downloadImage says for `shownSize`. Any thread.
    static QImage decode(const QByteArray &bytes, const QSize &shownSize);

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
    void finished(QNetworkReply *reply, const QString &key, const QSize &shownSize);
    void answer(const QString &key, const QImage &image, const QString &error);

    QNetworkAccessManager *m_network = nullptr;
    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
    QString m_cacheDirectory;
    int m_transferTimeout = 60000;
};
