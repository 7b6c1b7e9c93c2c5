#include "standin/StandinRequest.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMetaEnum>

QByteArray StandinRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString StandinRequest::text(const QString &key) const
{
    return json.value(key).toVariant().toString();
}

StandinRequest StandinRequest::fromHttp(const QHttpServerRequest &request)
{
    return fromParts(
        QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper(),
        request.url().path(), request.query(), request.headers(), request.body());
}

StandinRequest StandinRequest::fromParts(const QByteArray &method, const QString &path, const QUrlQuery &query,
                                         const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    StandinRequest result;
    result.method = method;
    result.path = path;
    result.query = query;
    result.headers = headers;
    result.contentType = result.header("Content-Type");
    result.body = body;
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    result.isJsonObject = document.isObject();
    result.json = document.object();
    result.parts = MultipartPart::parse(result.body, result.contentType);
    return result;
}
