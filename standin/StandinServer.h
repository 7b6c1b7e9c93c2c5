#pragma once

#include "standin/PaymentNoticeKeys.h"
#include "standin/StandinConnection.h"
#include "standin/StandinReply.h"
#include "standin/StandinRequest.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DemoState;
class PayNoticeSender;
class StandinListener;
class StandinReaderThread;
class QTimer;

// The stand-in business server on loopback. Endpoint files (endpoints/) register their
// handlers by path and keep what they remember in its demo state; demo data comes from JSON
// files in the data folder; images it names are served under /images/. Its connections are
// bounded (ConnectionLimits): body and header sizes, a time for each request, their number.
// Requests are read and parsed, and answers written, on a few reader threads (StandinReader);
// everything else happens on the thread the server lives on, one request at a time.
// Tests run it in-process and use the test interface below.
class StandinServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<StandinReply(const StandinRequest &request)>;
    // The answer to a request whose heavy part was done beforehand: run on the server's thread,
    // in the request's transaction.
    using Finish = std::function<StandinReply()>;
    // The heavy part of a request (decoding a photo, writing files), run off the thread that
    // answers: it gets a copy of the request, touches nothing of the server's, and hands back the
    // Finish that answers with what it made, as plain data.
    using Preparation = std::function<Finish(const StandinRequest &request)>;

    // What a route takes; anything else is refused before its handler runs.
    enum class Accepts {
        JsonObject, // POST with a JSON object body, as the business contract speaks
        Multipart,  // POST with a multipart/form-data body (uploads)
        Form,       // POST with an application/x-www-form-urlencoded body (a payment service's notice)
        Get,        // GET (images, the valuation service)
    };

    explicit StandinServer(const QString &dataDirectory, QObject *parent = nullptr);
    // Keeps what users do in the SQLite file `stateFile`, and their uploads in a folder beside
    // it, so that a restart loses nothing; an empty name keeps it all in memory.
    StandinServer(const QString &dataDirectory, const QString &stateFile, QObject *parent = nullptr);
    ~StandinServer() override;

    // Listens on 127.0.0.1 only; port 0 takes a free one. Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    // A clean stop (SIGTERM): takes no new connection, answers the requests under way and folds
    // the state file's journal into it, then emits stopped(); the caller then ends the process.
    // From its start the payment services take no payment: their routes answer 503, judging nothing.
    void stop();
    // For connections opened from now on.
    void setConnectionLimits(const ConnectionLimits &limits);
    const ConnectionLimits &connectionLimits() const { return m_limits; }
    // The most body bytes a request to `path` may carry: an upload's, or a JSON request's.
    qint64 bodyLimit(const QString &path) const;
    int openConnections() const;
    // The threads that read requests, once started.
    int readerCount() const { return int(m_readers.size()); }
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>
    QString baseUrl() const;
    // The whole address of one of its paths.
    QString url(const QString &path) const { return baseUrl() + path; }

    // For the endpoint files.
    // "/Tarvoni/rs/client/<endpoint>"
    static QString clientPath(const QString &endpoint);
    void addRoute(const QString &path, Accepts accepts, Handler handler);
    // A route whose requests are prepared off the answering thread, so that no other client
    // waits for them; answer() prepares and finishes in place.
    void addPreparedRoute(const QString &path, Accepts accepts, Preparation prepare);
    void addEndpoint(const QString &endpoint, Handler handler)
    {
        addRoute(clientPath(endpoint), Accepts::JsonObject, std::move(handler));
    }
    QString dataDirectory() const { return m_dataDirectory; }
    // What the stand-in remembers between requests; reset() starts it over.
    DemoState &state() { return *m_state; }
    // False when the state file named was refused; stateProblem() says why, in one line.
    bool isStateOpen() const;
    QString stateProblem() const;
    // A JSON file of the data folder; null (and a console line) when it is missing or broken.
    QJsonValue loadData(const QString &fileName);
    // Serves `bytes` at /images/<name> and returns that path; url() makes it whole once the port is known.
    QString addImage(const QString &name, const QByteArray &bytes, const QByteArray &contentType);
    // Images kept in files rather than in memory, so that many large uploads leave the memory as
    // it was: beside the state file, where a restart finds it again, or in the server's own
    // temporary folder. A preparation writes each aside in stagingFolder(); the request keeps them.
    struct StagedImage
    {
        QString name;
        QString file; // written aside, whole and flushed
        qint64 size = 0;
        QByteArray contentType;
    };
    // Where files are written aside before they are kept; whoever writes first makes it, owner-only.
    QString stagingFolder() const;
    // Keeps the staged images under their names, all or none, with the request's change; their
    // paths, or none when any cannot be kept. The staged files are gone either way. Names are made
    // from the content: a whole file kept under a name already is kept as it is.
    QStringList keepStagedImages(const QList<StagedImage> &images);
    // A line on the stand-in's console (login codes among them), also emitted as said().
    void say(const QString &line);
    // As say(), but only once the change of the request being answered is kept: a line that
    // tells of a change (a login code sent) is never shown for one that was undone.
    void sayWhenKept(const QString &line);
    // Runs `change` in one transaction of the state, outside any request (the payment services'
    // notices); false, and undone in the store and in memory, when it cannot be kept.
    bool keepChange(const std::function<void()> &change);
    // The payment services' notices, sent from their record.
    PayNoticeSender &payNotices() { return *m_payNotices; }
    // What the payment services' notices are checked with; none until set, and reset() keeps them.
    void setPaymentNoticeKeys(const PaymentNoticeKeys &keys) { m_noticeKeys = keys; }
    const PaymentNoticeKeys &paymentNoticeKeys() const { return m_noticeKeys; }

    // Test interface. `endpoint` is a client endpoint name ("login") or a whole path ("/service/...").
    // The reply is sent for every later request to it, in place of its handler, until reset().
    void setReply(const QString &endpoint, const StandinReply &reply);
    // Requests are kept for requests() only while recording is on; it is off unless a test
    // turns it on, so a long-running stand-in holds no request it has answered.
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }
    QList<StandinRequest> requests(const QString &endpoint) const;
    // The bytes it holds in memory for recorded requests and stored images.
    qint64 heldBytes() const;
    // A gate on `endpoint`'s replies: each request is answered at once (what it does to the
    // demo state is done), but its reply waits until the gate opens, as over a slow network.
    void holdReplies(const QString &endpoint);
    // Opens the gate: the replies held back go out, in order, and later ones are not held.
    void releaseReplies(const QString &endpoint);
    int heldReplyCount(const QString &endpoint) const;
    // Forgets set replies, received requests and stored images, starts the demo state over
    // (a state file's too) and registers the endpoints afresh; replies held back go out first. Recording stays as
    // it was.
    void reset();
    // What it answers to `request`, as over HTTP but without a connection (the fuzz target's way in).
    StandinReply answer(const StandinRequest &request) const;
    // Work prepared off the answering thread (uploads) waits, once begun, until releaseWork(),
    // so that a test can ask something else while it is provably under way.
    void holdWork();
    void releaseWork();
    // Requests taken whose preparation has not been answered yet.
    int pendingWork() const { return m_pendingWork; }

signals:
    void requestReceived(const QString &path);
    // A reply to `path` was held back by its gate.
    void replyHeld(const QString &path);
    void said(const QString &line);
    // After stop(), once every request under way is answered and what was kept is in the main file.
    void stopped();

private:
    static QString pathOf(const QString &endpoint);
    // A whole request read by a reader, answered here.
    void take(const StandinRequest &request, const ReplyTo &to);
    struct Route;
    // Why `request` is not for `route` (a method or body it does not take); nothing when it is.
    static std::optional<StandinReply> refusalOf(const Route &route, const StandinRequest &request);
    // Sends `reply` now, after its delay, or when the gate of its path opens.
    void respond(const QString &path, const StandinReply &reply, const ReplyTo &to);
    // Prepares the request off this thread, then answers it here.
    void prepareThenAnswer(const Preparation &prepare, const StandinRequest &request, const ReplyTo &to);
    StandinReply image(const QString &name) const;
    QString filesFolder() const;
    QString imageFile(const QString &name) const;
    // `make` (what answers a request to `path`) in one transaction of the state; when its changes
    // cannot be kept they are undone, in the store and in memory, and the reply is a failure (a
    // 503 on the payment services' routes: no judgement, asked again).
    StandinReply answerKept(const QString &path, const std::function<StandinReply()> &make);
    // Registers every area and settles the demo state; uploads kept before are served again.
    void registerAreas();
    // The end of stop(), once no request is under way.
    void finishStopping();

    struct Route
    {
        Accepts accepts;
        Handler handler;
        Preparation prepare; // for a prepared route
    };
    struct HeldReply
    {
        ReplyTo to;
        StandinReply reply;
    };
    struct Image
    {
        QByteArray bytes; // in memory, or
        QString file;     // in the temporary folder
        QByteArray contentType;
    };

    QString m_dataDirectory;
    quint16 m_port = 0;
    ConnectionLimits m_limits;
    StandinListener *m_listener = nullptr;
    bool m_recording = false;
    std::unique_ptr<DemoState> m_state;
    QHash<QString, Route> m_routes;
    QHash<QString, StandinReply> m_replies;
    QHash<QString, QList<StandinRequest>> m_requests;
    QHash<QString, QList<HeldReply>> m_held; // by path, while its gate is closed
    QHash<QString, Image> m_images;          // by name
    QStringList m_addedImages;               // files kept by the request being answered
    QStringList m_linesWhenKept;             // said once the request's change is kept
    QTemporaryDir m_files;
    PaymentNoticeKeys m_noticeKeys;
    PayNoticeSender *m_payNotices = nullptr;
    int m_pendingWork = 0;
    QTimer *m_checkpoint = nullptr; // folds the journal into the state file a moment after a change
    bool m_stopping = false;
    bool m_stopped = false;
    int m_generation = 0; // a reset() starts a new one: work taken before it answers a failure
    struct WorkGate;
    std::shared_ptr<WorkGate> m_workGate;
    // The paths of uploads, for the readers' body limits.
    struct UploadPaths;
    std::shared_ptr<UploadPaths> m_uploadPaths;
    std::vector<std::unique_ptr<StandinReaderThread>> m_readers;
    // Last, so that it is the first to go: its threads end before anything they write into.
    QThreadPool m_workers;
};
