#pragma once

#include "standin/StandinConnection.h"

#include <QList>
#include <QTcpServer>

#include <atomic>
#include <functional>
#include <memory>

class StandinReaderThread;

// The stand-in's listening socket: each connection it accepts goes, with a StandinConnection, to
// the reader that holds the fewest, which reads its requests on its own thread; past the cap on
// open connections a new one is answered 503 here and closed, so descriptors never run out.
class StandinListener : public QTcpServer
{
    Q_OBJECT
public:
    // Whether requests to a path are uploads, which may carry the larger body; asked on the
    // readers' threads.
    using IsUpload = std::function<bool(const QString &path)>;

    StandinListener(const ConnectionLimits &limits, IsUpload isUpload, QList<StandinReaderThread *> readers,
                    QObject *parent = nullptr);

    // For connections accepted from now on.
    void setLimits(const ConnectionLimits &limits) { m_limits = limits; }
    int openConnections() const { return m_open->load(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
    IsUpload m_isUpload;
    QList<StandinReaderThread *> m_readers;
    // Counted down on the readers' threads as connections close.
    std::shared_ptr<std::atomic<int>> m_open = std::make_shared<std::atomic<int>>(0);
};
