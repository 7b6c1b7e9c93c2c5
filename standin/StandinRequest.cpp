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
    StandinRequest result;
    result.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method())))
                        .toUpper();
    result.path = request.url().path();
    result.query = request.query();
    result.headers = request.headers();
    result.contentType = result.header("Content-Type");
    result.body = request.body();
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    result.isJsonObject = document.isObject();
    result.json = document.object();
    result.parts = MultipartPart::parse(result.body, result.contentType);
    return result;
}
