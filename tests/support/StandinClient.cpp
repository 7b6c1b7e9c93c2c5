/*
 * Sends blocking HTTP requests to a StandinServer for the tests. Every request goes through
 * wait(), which waits up to 10 seconds for the reply to finish and then reads its body. The base
 * URL is a function called on each request, so it follows a server whose address changes. JSON
 * replies are parsed into objects, and list() keeps the data array of a reply whose status is "0".
 * postUpload() and sellForm() are static, so code with its own QNetworkAccessManager or request
 * can use them.
 */
#include "tests/support/StandinClient.h"

#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>

QByteArray StandinClient::wait(QNetworkReply *reply, int *status)
{
    // The spy connects before the isFinished check, so a reply that finishes in between is not
    // missed; one that has already finished is not waited for.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A timeout only warns; the body read afterwards is whatever has arrived, and the status
    // becomes 0 when the reply carries no HTTP status.
    if (!reply->isFinished() && !finished.wait(10000))
        qWarning("no answer from the stand-in");
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Uses deleteLater rather than delete because readAll() still needs the reply; it is freed
    // once events are processed.
    reply->deleteLater();
    return reply->readAll();
}

// The lambda keeps a reference to the fixture, so the fixture must outlive the client; its address
// is read again on each request.
StandinClient::StandinClient(const StandinFixture &standin)
    : m_baseUrl([&standin] { return standin.baseUrl(); })
{
}

QJsonObject StandinClient::post(const QString &endpoint, const QJsonObject &params)
{
    // Example: "login" goes through StandinServer::clientPath(), while "/notify" is used as given.
    const QString path = endpoint.startsWith(QLatin1Char('/')) ? endpoint : StandinServer::clientPath(endpoint);
    QNetworkRequest request(QUrl(m_baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A body that is not a JSON object gives an empty QJsonObject.
    return QJsonDocument::fromJson(wait(m_network.post(request, QJsonDocument(params).toJson()))).object();
}

QByteArray StandinClient::postForm(const QString &path, const QByteArray &form)
{
    QNetworkRequest request(QUrl(m_baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return wait(m_network.post(request, form));
}

QJsonObject StandinClient::get(const QString &pathAndQuery)
{
    return QJsonDocument::fromJson(wait(m_network.get(QNetworkRequest(QUrl(m_baseUrl() + pathAndQuery))))).object();
}

QJsonArray StandinClient::list(const QString &endpoint, const QJsonObject &params)
{
    const QJsonObject reply = post(endpoint, params);
    // Only the string "0" counts as success; any other status, or a body that did not parse, gives
    // an empty array.
    if (reply.value(QStringLiteral("status")).toString() != QStringLiteral("0"))
        return {};
    return reply.value(QStringLiteral("data")).toArray();
}

QJsonObject StandinClient::uploadPhoto(Qt::GlobalColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // A 64×48 picture at quality 10 keeps the upload small.
    image.save(&buffer, "JPEG", 10);

    return QJsonDocument::fromJson(wait(postUpload(m_network, m_baseUrl(), jpeg))).object();
}

QNetworkReply *StandinClient::postUpload(QNetworkAccessManager &network, const QString &baseUrl, const QByteArray &jpeg)
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArrayLiteral("form-data; name=\"uploadImage\""));
    part.setBody(jpeg);
    multiPart->append(part);
    // The request URL is the base URL followed by the client path of uploadImage.
    QNetworkReply *reply = network.post(
        QNetworkRequest(QUrl(baseUrl + StandinServer::clientPath(QStringLiteral("uploadImage")))), multiPart);
    // Parenting the multipart to the reply keeps it alive while it is sent and frees it with the
    // reply.
    multiPart->setParent(reply);
    return reply;
}

int StandinClient::status(const QString &url)
{
    int code = 0;
    // Takes an absolute URL rather than one relative to the base URL; code stays 0 when the reply
    // has no HTTP status.
    wait(m_network.get(QNetworkRequest(QUrl(url))), &code);
    return code;
}

QJsonObject StandinClient::sellForm(const QString &mobileNo, const QString &phone, const QString &sideImage,
                                    const QString &sideThumbImage)
{
    QJsonObject form{
        {QStringLiteral("mobileNo"), mobileNo},
        {QStringLiteral("vinNum"), QStringLiteral("LSVNV2182N2123456")},
        {QStringLiteral("modelId"), QStringLiteral("100136")},
        {QStringLiteral("licenceTime"), QStringLiteral("2021-05-18")},
        {QStringLiteral("cityId"), QStringLiteral("76")},
        {QStringLiteral("carColorId"), QStringLiteral("1")},
        {QStringLiteral("carColorName"), QStringLiteral("白色")},
        {QStringLiteral("expectPrice"), QStringLiteral("8")},
        {QStringLiteral("name"), QStringLiteral("王先生")},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("carContect"), QStringLiteral("一手车")},
        {QStringLiteral("sex"), 1},
        {QStringLiteral("transferTime"), 2},
        {QStringLiteral("drivingRange"), QStringLiteral("3.5")},
        {QStringLiteral("configureIds"), QStringLiteral("101000000")},
    };
    // Every photo slot is present with empty paths; the two inserts below then replace the side
    // slot's entries.
    for (const char *slot : {"forward", "obliqueFront", "side", "engine", "middleControl", "chair"}) {
        form.insert(QLatin1String(slot) + QStringLiteral("Image"), QString());
        form.insert(QLatin1String(slot) + QStringLiteral("ThumbImage"), QString());
    }
    form.insert(QStringLiteral("sideImage"), sideImage);
    form.insert(QStringLiteral("sideThumbImage"), sideThumbImage);
    return form;
}
