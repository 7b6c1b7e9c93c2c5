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
// and come back on the same address, or lose, garble or replace every answer (the request
// reaches the server and is acted on; the app hears nothing, bytes that are no HTTP answer of
// it, or another answer, as a busy proxy or server gives).
class NetworkBetween : public QObject
{
    Q_OBJECT
public:
    enum class Answers {
        Passed,
        Lost,
        Garbled,
        Busy,      // 503 with the envelope {"status": "1", "info": "服务器繁忙，请稍后再试"}
        BusyAt200, // that envelope at 200, as a server of the last version said it
        Failed,    // 500 without an envelope
    };

    explicit NetworkBetween(quint16 serverPort, QObject *parent = nullptr);
    QString baseUrl() const;

    void setDown(bool down);
    void setAnswers(Answers answers) { m_answers = answers; }
    // Answers lost, garbled or replaced so far.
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
