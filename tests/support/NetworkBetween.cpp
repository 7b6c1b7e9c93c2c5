/*
 * A TCP relay on a loopback port between a client and the server's port. Each accepted connection
 * gets its own socket to the server. Bytes from the client pass on unchanged, while each chunk the
 * server sends back is passed, dropped with the connection cut, or swapped for a fixed answer, as
 * m_answers says when it arrives. m_open keeps both sockets of each pair so setDown can cut them,
 * and m_port is kept so the relay comes back on the same address.
 */
#include "tests/support/NetworkBetween.h"

#include <QTcpSocket>

namespace {

QByteArray httpAnswer(const QByteArray &statusLine, const QByteArray &contentType, const QByteArray &body)
{
    // Connection: close with an exact Content-Length, so the client reads the whole body and
    // expects the socket to close after it.
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray replacement(NetworkBetween::Answers answers)
{
    const QByteArray busy = QStringLiteral("{\"status\":\"1\",\"info\":\"服务器繁忙，请稍后再试\"}").toUtf8();
    switch (answers) {
    case NetworkBetween::Answers::Garbled:
        // Declares nine bytes and sends a JSON object cut short, so the answer is whole as HTTP
        // but its body does not parse.
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9\r\n\r\n{\"stat\":0";
    case NetworkBetween::Answers::Busy:
        return httpAnswer("503 Service Unavailable", "application/json", busy);
    case NetworkBetween::Answers::BusyAt200:
        return httpAnswer("200 OK", "application/json", busy);
    case NetworkBetween::Answers::Failed:
        return httpAnswer("500 Internal Server Error", "text/plain", "Internal Server Error");
    case NetworkBetween::Answers::Passed:
    case NetworkBetween::Answers::Lost:
        break;
    }
    // Passed and Lost have no replacement, and the relay never asks for one for them.
    return {};
}

} // namespace

NetworkBetween::NetworkBetween(quint16 serverPort, QObject *parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        // Every pending connection is taken, since one signal may stand for several.
        while (QTcpSocket *client = m_listener.nextPendingConnection())
            take(client);
    });
    // Listening without a port lets the system choose a free one.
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
        // Listens again only if it is not already listening, so setDown(false) twice does not
        // fail.
        if (!m_listener.isListening() && !m_listener.listen(QHostAddress::LocalHost, m_port))
            qFatal("network between: cannot listen on its port again");
        return;
    }
    m_listener.close();
    // A QPointer turns null once its socket is deleted, so only live sockets are aborted.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_open)) {
        if (socket)
            socket->abort();
    }
    m_open.clear();
}

void NetworkBetween::take(QTcpSocket *client)
{
    // Parented to the relay so it is deleted with it; the server socket is the client's child and
    // goes with the client.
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
            // Counted once per chunk read from the server.
            ++m_spoiled;
            client->abort();
            return;
        case Answers::Garbled:
        case Answers::Busy:
        case Answers::BusyAt200:
        case Answers::Failed:
            ++m_spoiled;
            client->write(replacement(m_answers));
            // Closed once written, so nothing of the real answer follows.
            client->disconnectFromHost();
            return;
        }
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    // The server closing its side closes the client's side too.
    connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::errorOccurred, client, [client] { client->deleteLater(); });
    // Connected last, after every signal is wired.
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
}
