#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads images over http and https, keeping them in a memory cache and in a
// disk cache under the data folder. Callbacks are tied to a context object and run
// on the main thread; a context that is gone gets nothing.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // A null image and a reason when there is none.
    using Completion = std::function<void(const QImage &image, const QString &error)>;

    static ImageDownloader &shared();

    // Answers from the caches when it can, else downloads; one download per address.
    void downloadImage(const QUrl &url, QObject *context, Progress progress, Completion completion);
    // The image from memory or disk, or a null image.
    QImage cachedImage(const QUrl &url);
    void clearMemory();
    void clearDisk();
    QString cacheDirectory() const;
    void setCacheDirectory(const QString &path) { m_cacheDirectory = path; }
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }

    static bool isSupported(const QUrl &url);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        Progress progress;
        Completion completion;
    };

    explicit ImageDownloader(QObject *parent);
    QString diskPath(const QUrl &url) const;
    void remember(const QUrl &url, const QImage &image);
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *m_network = nullptr;
    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
    QString m_cacheDirectory;
    int m_transferTimeout = 60000;
};
