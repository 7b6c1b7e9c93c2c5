#pragma once

#include "standin/StandinConnection.h"
#include "standin/StandinReply.h"
#include "standin/StandinRequest.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include <functional>
#include <memory>

class QHttpServerResponder;
class QTcpServer;

// Reads and parses the requests of the connections handed to it, on a thread of its own, so that
// large bodies arriving keep no other client waiting: each whole request is passed on, with where
// its answer goes, and the answer is written here. Each connection keeps its StandinConnection.
class StandinReader : public QAbstractHttpServer
{
    Q_OBJECT
public:
    // Runs on the reader's thread for each whole request.
    using Take = std::function<void(StandinRequest request, ReplyTo to)>;

    explicit StandinReader(Take take);
    ~StandinReader() override;

    // From any thread: the reader takes the accepted connection `descriptor` with its limits;
    // `gone` runs, on the reader's thread, when it closes. A descriptor never taken is closed.
    void adopt(qintptr descriptor, const ConnectionLimits &limits, const RequestFramer::BodyLimit &bodyLimit,
               std::function<void()> gone);

    // Writes `reply` to request `id` (on this reader's thread).
    void reply(quint64 id, const StandinReply &reply);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Waiting
    {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        QMetaObject::Connection closed;
    };

    void write(quint64 id, const StandinReply &reply);

    Take m_take;
    QTcpServer *m_feed;
    quint64 m_lastId = 0;
    QHash<quint64, Waiting> m_waiting; // requests taken, by id, until answered or their client goes
};

// A thread with its reader: made, run and destroyed on the thread, so that its sockets are
// closed there too when the thread ends.
class StandinReaderThread : public QThread
{
    Q_OBJECT
public:
    explicit StandinReaderThread(StandinReader::Take take);
    // Ends the thread and waits for it.
    ~StandinReaderThread() override;

    // Once started.
    StandinReader *reader() const { return m_reader; }
    // Starts the thread and returns once its reader is made.
    void startReading();
    // The connections it holds open, read from any thread.
    int openConnections() const { return m_open->load(); }
    std::shared_ptr<std::atomic<int>> openCount() const { return m_open; }

protected:
    void run() override;

private:
    StandinReader::Take m_take;
    std::atomic<StandinReader *> m_reader = nullptr;
    QSemaphore m_made;
    std::shared_ptr<std::atomic<int>> m_open = std::make_shared<std::atomic<int>>(0);
};
