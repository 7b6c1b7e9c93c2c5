#include "standin/StandinConnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace {

void close(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

StandinConnection::StandinConnection(QTcpSocket *socket, const ConnectionLimits &limits,
                                     const RequestFramer::BodyLimit &bodyLimit, std::function<void()> gone)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
    , m_framer(limits.headerBlock, bodyLimit)
    , m_gone(std::move(gone))
{
    // Made before the server connects its own reader, so this one sees every byte first.
    m_reading = connect(socket, &QTcpSocket::readyRead, this, &StandinConnection::read);
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, &StandinConnection::timeUp);
    m_clock.start(m_limits.requestTimeoutMs);
}

StandinConnection::~StandinConnection()
{
    if (m_gone)
        m_gone();
}

StandinConnection *StandinConnection::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<StandinConnection *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool StandinConnection::take()
{
    // Answers go out as they are made, so a second request taken now could be answered first.
    if (m_taken > m_answered)
        return false;
    ++m_taken;
    return true;
}

void StandinConnection::replied()
{
    ++m_answered;
    if (m_taken > m_answered)
        return;
    m_clock.start(m_limits.requestTimeoutMs);
    // Decided once the server is done with what it read, in case it takes the next request itself.
    QTimer::singleShot(0, this, &StandinConnection::closeIfPipelined);
}

void StandinConnection::closeIfPipelined()
{
    if (m_taken > m_answered || (m_framer.completed() <= m_taken && m_framer.idle()))
        return;
    // Bytes of another request came before this answer: that one was not taken (take()). The
    // answer goes out, then the connection closes.
    m_clock.stop();
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    m_socket->disconnectFromHost();
    QTimer::singleShot(m_limits.lingerMs, m_socket, [socket = m_socket] { close(socket); });
}

void StandinConnection::read()
{
    // The server reads all there is each time, after this: what is there now is new. Body bytes
    // are only counted, so they are not copied here: a large upload arrives mostly as body alone.
    const qint64 available = m_socket->bytesAvailable();
    const qint64 body = qMin(available, m_framer.bodyAhead());
    m_framer.skipBody(body);
    if (body == available)
        return;
    const QByteArray bytes = m_socket->peek(available);
    const std::optional<RequestFramer::Refusal> refusal = m_framer.feed(QByteArrayView(bytes).sliced(body));
    if (!refusal)
        return;
    m_clock.stop();
    // Neither the server nor this guard reads on; what the server took in so far is dropped.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    refuse(m_socket, *refusal, m_limits.lingerMs);
}

void StandinConnection::timeUp()
{
    // The server drops its own connections to a socket whose request it cannot parse; this
    // guard's go with them, and nobody would close it.
    const bool serverGaveUp = !m_reading;
    if (!serverGaveUp && m_taken > m_answered) {
        m_clock.start(m_limits.requestTimeoutMs); // a reply is on its way
        return;
    }
    // A whole request the server never took (one it could not read) holds nothing open.
    close(m_socket);
}

void StandinConnection::refuse(QTcpSocket *socket, const RequestFramer::Refusal &refusal, int lingerMs)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("status"), QStringLiteral("1")},
                                                      {QStringLiteral("info"), refusal.info}})
                                .toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 " + QByteArray::number(refusal.httpStatus) + ' ' + refusal.reason
                  + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nConnection: close\r\n\r\n" + body);
    // Closing with unread bytes would reset the connection and could lose the answer: what the
    // client still sends is read and dropped until it has gone or the time is up.
    socket->readAll();
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(lingerMs, socket, [socket] { close(socket); });
}
