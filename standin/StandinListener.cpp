#include "standin/StandinListener.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// A pause before accepting again after the system refused a connection (out of descriptors).
constexpr int acceptRetryMs = 100;
} // namespace

StandinListener::StandinListener(const ConnectionLimits &limits, RequestFramer::BodyLimit bodyLimit, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
    , m_bodyLimit(std::move(bodyLimit))
{
    // QTcpServer stops accepting for good on such an error; it passes once connections close.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(acceptRetryMs, this, [this] { resumeAccepting(); }); });
}

void StandinListener::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_open >= m_limits.maxConnections) {
        // Closed as soon as the answer is out: a flood of these must not hold descriptors either.
        StandinConnection::refuse(
            socket, {503, QByteArrayLiteral("Service Unavailable"), QStringLiteral("服务器繁忙，请稍后再试")},
            m_limits.lingerMs);
        socket->disconnectFromHost();
        return;
    }
    ++m_open;
    new StandinConnection(socket, m_limits, m_bodyLimit, [listener = QPointer<StandinListener>(this)] {
        if (listener)
            --listener->m_open;
    });
    addPendingConnection(socket);
}
