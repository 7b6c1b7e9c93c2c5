#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// The network between the app and a server on loopback, as a test bends it: each connection is
// passed on to the server's port, and the way can go down (connections refused, those open cut)
// and come back on the same address, or lose or garble every answer (the request reaches the
// server and is acted on; the app hears nothing, or bytes that are no HTTP answer of it).
class NetworkBetween : public QObject
{
    Q_OBJECT
public:
    enum class Answers { Passed, Lost, Garbled };

    explicit NetworkBetween(quint16 serverPort, QObject *parent = nullptr);
    QString baseUrl() const;

    void setDown(bool down);
    void setAnswers(Answers answers) { m_answers = answers; }
    // Answers lost or garbled so far.
    int spoiledAnswers() const { return m_spoiled; }

private:
    void take(QTcpSocket *client);

    QTcpServer m_listener;
    quint16 m_serverPort;
    quint16 m_port = 0;
    Answers m_answers = Answers::Passed;
    int m_spoiled = 0;
    QList<QPointer<QTcpSocket>> m_open;
};
