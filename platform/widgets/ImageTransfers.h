#pragma once

#include <QImage>
#include <QObject>
#include <QQueue>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Image downloads on a thread of their own, a few at a time: a reply's bytes are received,
// bounded, decoded and written to the disk cache away from the main thread, which only
// gets the decoded picture. Made on any thread and moved to its own; everything else runs
// there, its callbacks included (they pass their values on to where they are wanted).
class ImageTransfers : public QObject
{
public:
    struct Job
    {
        QString key;
        QUrl url;
        QSize shownSize;
        QString cacheDirectory;
        QString cachePath;
        int transferTimeout = 0;
        int deadline = 0;
        qint64 maxReplyBytes = 0;
    };
    using Progress = std::function<void(const QString &key, qint64 received, qint64 total)>;
    // A null image and a reason when there is none.
    using Done = std::function<void(const QString &key, const QImage &image, const QString &error)>;

    // Downloads running at once, each until its picture is decoded: what they hold at most
    // is this many replies and decodes, however many pictures a screen asks for.
    static constexpr int maxRunning = 4;

    ImageTransfers(Progress progress, Done done);

    void start(const Job &job);

private:
    void startNext();
    void finished(QNetworkReply *reply, const Job &job);
    void decode(const Job &job, const QByteArray &bytes);
    void settle(const Job &job, const QImage &image, const QString &error);

    QNetworkAccessManager *m_network = nullptr;
    QQueue<Job> m_queued;
    int m_running = 0;
    Progress m_progress;
    Done m_done;
};
