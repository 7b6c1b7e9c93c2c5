#include "tests/support/NetworkBetween.h"

#include <QTcpSocket>

NetworkBetween::NetworkBetween(quint16 serverPort, QObject *parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_listener.nextPendingConnection())
            take(client);
    });
    if (!m_listener.listen(QHostAddress::LocalHost))
        qFatal("network between: no free loopback port");
    m_port = m_listener.serverPort();
}

QString NetworkBetween::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void NetworkBetween::setDown(bool down)
{
    if (!down) {
        if (!m_listener.isListening() && !m_listener.listen(QHostAddress::LocalHost, m_port))
            qFatal("network between: cannot listen on its port again");
        return;
    }
    m_listener.close();
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_open)) {
        if (socket)
            socket->abort();
    }
    m_open.clear();
}

void NetworkBetween::take(QTcpSocket *client)
{
    client->setParent(this);
    auto *server = new QTcpSocket(client);
    m_open.append(client);
    m_open.append(server);
    connect(client, &QTcpSocket::readyRead, server, [client, server] {
        // Written once connected: Qt queues what is written before.
        server->write(client->readAll());
    });
    connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
        const QByteArray answer = server->readAll();
        switch (m_answers) {
        case Answers::Passed:
            client->write(answer);
            return;
        case Answers::Lost:
            ++m_spoiled;
            client->abort();
            return;
        case Answers::Garbled:
            ++m_spoiled;
            client->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9\r\n\r\n{\"stat\":0");
            client->disconnectFromHost();
            return;
        }
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::errorOccurred, client, [client] { client->deleteLater(); });
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
}
