#include "standin/StandinServer.h"

#include "standin/endpoints/Endpoints.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {
const QString imagesPrefix = QStringLiteral("/images/");
}

StandinServer::StandinServer(const QString &dataDirectory, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_dataDirectory(dataDirectory)
{
    Endpoints::registerAll(*this);
}

quint16 StandinServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString StandinServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString StandinServer::clientPath(const QString &endpoint)
{
    return QStringLiteral("/Tarvoni/rs/client/") + endpoint;
}

QString StandinServer::pathOf(const QString &endpoint)
{
    return endpoint.startsWith(QLatin1Char('/')) ? endpoint : clientPath(endpoint);
}

void StandinServer::addRoute(const QString &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

QJsonValue StandinServer::loadData(const QString &fileName)
{
    QFile file(QDir(m_dataDirectory).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("demo data missing: %1").arg(file.fileName()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        say(QStringLiteral("demo data broken: %1: %2").arg(file.fileName(), error.errorString()));
        return {};
    }
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QString StandinServer::addImage(const QString &name, const QByteArray &bytes, const QByteArray &contentType)
{
    m_images.insert(name, {bytes, contentType});
    return imagesPrefix + name;
}

void StandinServer::say(const QString &line)
{
    static QTextStream out(stdout);
    out << line << Qt::endl;
    emit said(line);
}

void StandinServer::setReply(const QString &endpoint, const StandinReply &reply)
{
    m_replies.insert(pathOf(endpoint), reply);
}

QList<StandinRequest> StandinServer::requests(const QString &endpoint) const
{
    return m_requests.value(pathOf(endpoint));
}

void StandinServer::reset()
{
    m_replies.clear();
    m_requests.clear();
    m_routes.clear();
    m_images.clear();
    Endpoints::registerAll(*this);
}

StandinReply StandinServer::answer(const StandinRequest &request) const
{
    if (const auto reply = m_replies.constFind(request.path); reply != m_replies.cend())
        return *reply;
    if (const auto route = m_routes.constFind(request.path); route != m_routes.cend())
        return (*route)(request);
    if (request.path.startsWith(imagesPrefix)) {
        const auto image = m_images.constFind(request.path.mid(imagesPrefix.size()));
        if (image != m_images.cend())
            return StandinReply::raw(image->first, image->second);
    }
    // The business server answers any other name under its root with a failure it can judge.
    if (request.path.startsWith(QLatin1String("/Tarvoni/rs/")))
        return StandinReply::failure(QStringLiteral("未知接口"));
    return StandinReply::raw(QByteArrayLiteral("not found"), QByteArrayLiteral("text/plain"), 404);
}

void StandinServer::send(QHttpServerResponder &responder, const StandinReply &reply)
{
    // The responder knows only the standard statuses; anything else is the stand-in's own fault.
    const bool known = QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(reply.httpStatus);
    const auto status = known ? QHttpServerResponder::StatusCode(reply.httpStatus)
                              : QHttpServerResponder::StatusCode::InternalServerError;
    if (reply.contentType.isEmpty())
        responder.write(reply.body, QHttpServerResponder::HeaderList{}, status);
    else
        responder.write(reply.body, reply.contentType, status);
}

bool StandinServer::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    const StandinRequest request = StandinRequest::fromHttp(httpRequest);
    m_requests[request.path].append(request);
    const StandinReply reply = answer(request);
    QHttpServerResponder responder = makeResponder(httpRequest, socket);
    if (reply.delayMs <= 0) {
        send(responder, reply);
    } else {
        auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
        // Tied to the connection: a client that gave up takes the delayed reply with it.
        QTimer::singleShot(reply.delayMs, socket, [pending, reply, connection = QPointer<QTcpSocket>(socket)] {
            if (connection && connection->state() == QAbstractSocket::ConnectedState)
                send(*pending, reply);
        });
    }
    emit requestReceived(request.path);
    return true;
}

void StandinServer::missingHandler(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    makeResponder(httpRequest, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
