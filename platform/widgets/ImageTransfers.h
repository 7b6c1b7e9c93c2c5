#pragma once

#include "platform/widgets/ImageDownloader.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class ImageDiskCache;
class QNetworkAccessManager;
class QNetworkReply;

// Image downloads on a thread of their own, a few at a time: a reply's bytes are received,
// bounded, decoded and written to the disk cache away from the main thread, which only
// gets the decoded picture. Made on any thread and moved to its own; everything else runs
// there, its callbacks included (they pass their values on to where they are wanted).
// A slow host keeps no other waiting for long: a transfer that receives nothing for its
// transfer time-out ends, and no host holds every place while another's pictures wait.
class ImageTransfers : public QObject
{
public:
    struct Job
    {
        QString key;
        QUrl url;
        QSize shownSize;
        ImageDownloader::Showing showing = ImageDownloader::Showing::AmongOthers;
        std::shared_ptr<ImageDiskCache> disk;
        QString diskName;
        int transferTimeout = 0;
        int deadline = 0;
        qint64 maxReplyBytes = 0;
    };
    using Progress = std::function<void(const QString &key, qint64 received, qint64 total)>;
    // A null image and a reason when there is none; `refused` when that is its decoding's cost.
    using Done = std::function<void(const QString &key, const QImage &image, const QString &error, bool refused)>;

    // Downloads running at once, each until its picture is decoded: what they hold at most
    // is this many replies and decodes, however many pictures a screen asks for.
    static constexpr int maxRunning = 4;
    // What one host may hold of them: the last is kept for another's.
    static constexpr int maxRunningPerHost = maxRunning - 1;

    ImageTransfers(Progress progress, Done done);

    void start(const Job &job);

private:
    void startNext();
    void run(const Job &job);
    void finished(QNetworkReply *reply, const Job &job);
    void decode(const Job &job, const QByteArray &bytes);
    void settle(const Job &job, const QImage &image, const QString &error, bool refused = false);

    QNetworkAccessManager *m_network = nullptr;
    // First come, first served, but for a host that holds its share.
    QList<Job> m_queued;
    int m_running = 0;
    QHash<QString, int> m_runningPerHost;
    Progress m_progress;
    Done m_done;
};
