#include "standin/StandinListener.h"

#include "standin/StandinReader.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {
// A pause before accepting again after the system refused a connection (out of descriptors).
constexpr int acceptRetryMs = 100;
} // namespace

StandinListener::StandinListener(const ConnectionLimits &limits, IsUpload isUpload,
                                 QList<StandinReaderThread *> readers, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
    , m_isUpload(std::move(isUpload))
    , m_readers(std::move(readers))
{
    // QTcpServer stops accepting for good on such an error; it passes once connections close.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(acceptRetryMs, this, [this] { resumeAccepting(); }); });
}

void StandinListener::incomingConnection(qintptr descriptor)
{
    if (m_open->load() >= m_limits.maxConnections) {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Closed as soon as the answer is out: a flood of these must not hold descriptors either.
        StandinConnection::refuse(
            socket, {503, QByteArrayLiteral("Service Unavailable"), QStringLiteral("服务器繁忙，请稍后再试")},
            m_limits.lingerMs);
        socket->disconnectFromHost();
        return;
    }
    StandinReaderThread *reader = *std::min_element(m_readers.cbegin(), m_readers.cend(),
                                                    [](const StandinReaderThread *a, const StandinReaderThread *b) {
                                                        return a->openConnections() < b->openConnections();
                                                    });
    ++*m_open;
    ++*reader->openCount();
    const ConnectionLimits limits = m_limits;
    RequestFramer::BodyLimit bodyLimit = [isUpload = m_isUpload, limits](const QString &path) {
        return isUpload(path) ? limits.uploadBody : limits.jsonBody;
    };
    reader->reader()->adopt(descriptor, limits, bodyLimit, [open = m_open, readerOpen = reader->openCount()] {
        --*open;
        --*readerOpen;
    });
}
