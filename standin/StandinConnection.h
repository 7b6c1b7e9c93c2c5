#pragma once

#include "standin/RequestFramer.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

// What the stand-in allows a connection, so that no client can make it hold memory or
// descriptors without bound. Tests shorten the times.
struct ConnectionLimits
{
    qint64 jsonBody = 1024 * 1024;        // a business request: a few kilobytes in practice
    qint64 uploadBody = 10 * 1024 * 1024; // a multipart upload of one photo
    qint64 headerBlock = 32 * 1024;
    int requestTimeoutMs = 10000; // for each whole request, from the connection or the last reply
    int lingerMs = 2000;          // after a refusal, for the client to read it before the close
    int maxConnections = 256;     // well below the 1,024 descriptors a process usually gets
};

// Watches one connection of the stand-in ahead of the HTTP server, a child of its socket: it
// answers 413, 431 or 400 itself and closes when RequestFramer refuses what arrives, and closes a
// connection that brings no whole request within the request time-out (one that opens and says
// nothing, or sends a byte now and then); while the server answers a request it took, it waits,
// but never for a request the server did not take.
class StandinConnection : public QObject
{
    Q_OBJECT
public:
    // `gone` runs when the connection's socket goes.
    StandinConnection(QTcpSocket *socket, const ConnectionLimits &limits, const RequestFramer::BodyLimit &bodyLimit,
                      std::function<void()> gone);
    ~StandinConnection() override;

    // The connection's guard, when it has one.
    static StandinConnection *of(QTcpSocket *socket);
    // The server is to answer one of the connection's requests: the connection waits for it.
    // False for a request that came before the answer to the one in hand (pipelining): that one
    // is answered alone, then the connection closes, and the client sends the rest again.
    bool take();
    // The server answered one of the connection's requests: the time for the next one starts.
    // A client that sent the next request before this answer (pipelining) is answered this
    // one only: the connection closes once it is out, and the client sends the rest again.
    void replied();

    // Answers `refusal` on a socket no server reads, then closes it once the client has read the
    // answer and gone, or after `lingerMs`.
    static void refuse(QTcpSocket *socket, const RequestFramer::Refusal &refusal, int lingerMs);

private:
    void read();
    void timeUp();
    void closeIfPipelined();

    QTcpSocket *m_socket;
    const ConnectionLimits m_limits;
    RequestFramer m_framer;
    QTimer m_clock;
    QMetaObject::Connection m_reading;
    qint64 m_taken = 0;
    qint64 m_answered = 0;
    std::function<void()> m_gone;
};
