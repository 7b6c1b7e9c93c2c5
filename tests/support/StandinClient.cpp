#include "tests/support/StandinClient.h"

#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>

QByteArray StandinClient::wait(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(10000))
        qWarning("no answer from the stand-in");
    reply->deleteLater();
    return reply->readAll();
}

QJsonObject StandinClient::post(const QString &endpoint, const QJsonObject &params)
{
    const QString path = endpoint.startsWith(QLatin1Char('/')) ? endpoint : StandinServer::clientPath(endpoint);
    QNetworkRequest request(QUrl(m_standin.baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return QJsonDocument::fromJson(wait(m_network.post(request, QJsonDocument(params).toJson()))).object();
}

QByteArray StandinClient::postForm(const QString &path, const QByteArray &form)
{
    QNetworkRequest request(QUrl(m_standin.baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return wait(m_network.post(request, form));
}

QJsonObject StandinClient::get(const QString &pathAndQuery)
{
    return QJsonDocument::fromJson(wait(m_network.get(QNetworkRequest(QUrl(m_standin.baseUrl() + pathAndQuery)))))
        .object();
}

QJsonArray StandinClient::list(const QString &endpoint, const QJsonObject &params)
{
    const QJsonObject reply = post(endpoint, params);
    if (reply.value(QStringLiteral("status")).toString() != QStringLiteral("0"))
        return {};
    return reply.value(QStringLiteral("data")).toArray();
}
