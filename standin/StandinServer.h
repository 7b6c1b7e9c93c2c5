#pragma once

#include "standin/StandinReply.h"
#include "standin/StandinRequest.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QHttpServerResponder;

// The stand-in business server on loopback. Endpoint files (endpoints/) register their
// handlers by path; demo data comes from JSON files in the data folder; images it names
// are served under /images/. Tests run it in-process and use the test interface below.
class StandinServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<StandinReply(const StandinRequest &request)>;

    explicit StandinServer(const QString &dataDirectory, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; port 0 takes a free one. Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>
    QString baseUrl() const;
    // The whole address of one of its paths.
    QString url(const QString &path) const { return baseUrl() + path; }

    // For the endpoint files.
    // "/Tarvoni/rs/client/<endpoint>"
    static QString clientPath(const QString &endpoint);
    void addRoute(const QString &path, Handler handler);
    void addEndpoint(const QString &endpoint, Handler handler) { addRoute(clientPath(endpoint), std::move(handler)); }
    QString dataDirectory() const { return m_dataDirectory; }
    // A JSON file of the data folder; null (and a console line) when it is missing or broken.
    QJsonValue loadData(const QString &fileName);
    // Serves `bytes` at /images/<name> and returns that path; url() makes it whole once the port is known.
    QString addImage(const QString &name, const QByteArray &bytes, const QByteArray &contentType);
    // A line on the stand-in's console (login codes among them), also emitted as said().
    void say(const QString &line);

    // Test interface. `endpoint` is a client endpoint name ("login") or a whole path ("/service/...").
    // The reply is sent for every later request to it, in place of its handler, until reset().
    void setReply(const QString &endpoint, const StandinReply &reply);
    QList<StandinRequest> requests(const QString &endpoint) const;
    // Forgets set replies, received requests and stored images, and registers the endpoints
    // afresh, so their in-memory state starts over.
    void reset();

signals:
    void requestReceived(const QString &path);
    void said(const QString &line);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static QString pathOf(const QString &endpoint);
    static void send(QHttpServerResponder &responder, const StandinReply &reply);
    StandinReply answer(const StandinRequest &request) const;

    QString m_dataDirectory;
    quint16 m_port = 0;
    QHash<QString, Handler> m_routes;
    QHash<QString, StandinReply> m_replies;
    QHash<QString, QList<StandinRequest>> m_requests;
    QHash<QString, QPair<QByteArray, QByteArray>> m_images; // name -> bytes, content type
};
