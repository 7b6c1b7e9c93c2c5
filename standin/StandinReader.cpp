#include "standin/StandinReader.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <openssl/crypto.h>

namespace {

// The HTTP server takes connections only from a QTcpServer it is bound to; this one is fed the
// connections the stand-in's listener accepted.
class Feed : public QTcpServer
{
public:
    using QTcpServer::addPendingConnection;
};

// An accepted connection on its way to a reader: closed, and its place given back, should the
// reader end before it takes it.
struct Handed
{
    qintptr descriptor = -1;
    std::function<void()> gone;

    Handed() = default;
    Handed(const Handed &) = delete;
    Handed &operator=(const Handed &) = delete;

    ~Handed()
    {
        if (descriptor < 0)
            return;
        ::close(int(descriptor));
        if (gone)
            gone();
    }
};

void send(QHttpServerResponder &responder, const StandinReply &reply)
{
    // The responder knows only the standard statuses; anything else is the stand-in's own fault.
    const bool known = QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(reply.httpStatus);
    const auto status = known ? QHttpServerResponder::StatusCode(reply.httpStatus)
                              : QHttpServerResponder::StatusCode::InternalServerError;
    if (reply.contentType.isEmpty())
        responder.write(reply.body, QHttpServerResponder::HeaderList{}, status);
    else
        responder.write(reply.body, reply.contentType, status);
}

} // namespace

void ReplyTo::send(const StandinReply &reply) const
{
    if (reader)
        QMetaObject::invokeMethod(reader, [reader = reader, id = id, reply] { reader->reply(id, reply); });
}

StandinReader::StandinReader(Take take)
    : m_take(std::move(take))
{
    // The HTTP server binds only a listening server. This one listens on a loopback port that is
    // shut at once, so that nobody can connect to it there: its connections come from the
    // stand-in's listener alone.
    auto *feed = new Feed;
    if (feed->listen(QHostAddress::LocalHost, 0)) {
        feed->setMaxPendingConnections(0);
        feed->pauseAccepting();
        ::shutdown(int(feed->socketDescriptor()), SHUT_RDWR);
    }
    m_feed = feed;
    bind(feed);
}

StandinReader::~StandinReader()
{
    // Its connections close while the reader is whole: they forget their waiting answers here.
    delete m_feed;
    m_waiting.clear();
}

void StandinReader::adopt(qintptr descriptor, const ConnectionLimits &limits, const RequestFramer::BodyLimit &bodyLimit,
                          std::function<void()> gone)
{
    auto handed = std::make_shared<Handed>();
    handed->descriptor = descriptor;
    handed->gone = std::move(gone);
    QMetaObject::invokeMethod(this, [this, handed, limits, bodyLimit] {
        auto *socket = new QTcpSocket(m_feed);
        if (!socket->setSocketDescriptor(handed->descriptor)) {
            delete socket;
            return;
        }
        handed->descriptor = -1;
        new StandinConnection(socket, limits, bodyLimit, std::exchange(handed->gone, {}));
        static_cast<Feed *>(m_feed)->addPendingConnection(socket);
    });
}

bool StandinReader::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    if (StandinConnection *connection = StandinConnection::of(socket); connection && !connection->take())
        return true;
    const quint64 id = ++m_lastId;
    Waiting waiting{std::make_shared<QHttpServerResponder>(makeResponder(httpRequest, socket)), socket, {}};
    // An answer to a client that has gone has nowhere to go.
    waiting.closed = connect(socket, &QObject::destroyed, this, [this, id] { m_waiting.remove(id); });
    m_waiting.insert(id, std::move(waiting));
    m_take(StandinRequest::fromHttp(httpRequest), {this, id});
    return true;
}

void StandinReader::missingHandler(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    StandinConnection *connection = StandinConnection::of(socket);
    if (connection && !connection->take())
        return;
    makeResponder(httpRequest, socket).write(QHttpServerResponder::StatusCode::NotFound);
    if (connection)
        connection->replied();
}

void StandinReader::reply(quint64 id, const StandinReply &reply)
{
    const auto waiting = m_waiting.constFind(id);
    if (waiting == m_waiting.cend())
        return;
    if (reply.delayMs > 0 && waiting->socket) {
        QTimer::singleShot(reply.delayMs, waiting->socket.data(), [this, id, reply] { write(id, reply); });
        return;
    }
    write(id, reply);
}

void StandinReader::write(quint64 id, const StandinReply &reply)
{
    const Waiting waiting = m_waiting.take(id);
    disconnect(waiting.closed);
    const QPointer<QTcpSocket> socket = waiting.socket;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    send(*waiting.responder, reply);
    if (StandinConnection *connection = StandinConnection::of(socket))
        connection->replied();
}

StandinReaderThread::StandinReaderThread(StandinReader::Take take)
    : m_take(std::move(take))
{
}

StandinReaderThread::~StandinReaderThread()
{
    quit();
    wait();
}

void StandinReaderThread::startReading()
{
    start();
    m_made.acquire();
}

void StandinReaderThread::run()
{
    {
        StandinReader reader(m_take);
        m_reader = &reader;
        m_made.release();
        exec();
        m_reader = nullptr;
    }
    // libcrypto keeps state for each thread that calls it (Qt's network code may, for any
    // socket) and frees it as the thread exits, after wait() has already let the server go on
    // and perhaps the process end and free it too: the thread frees its own here, before.
    OPENSSL_thread_stop();
}
