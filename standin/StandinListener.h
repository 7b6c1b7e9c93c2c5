#pragma once

#include "standin/StandinConnection.h"

#include <QTcpServer>

// The stand-in's listening socket, in front of the HTTP server that binds it: each connection
// it accepts gets a StandinConnection before the server sees it, and past the cap on open
// connections a new one is answered 503 and closed, so descriptors never run out.
class StandinListener : public QTcpServer
{
    Q_OBJECT
public:
    StandinListener(const ConnectionLimits &limits, RequestFramer::BodyLimit bodyLimit, QObject *parent = nullptr);

    // For connections accepted from now on.
    void setLimits(const ConnectionLimits &limits) { m_limits = limits; }
    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
    RequestFramer::BodyLimit m_bodyLimit;
    int m_open = 0;
};
