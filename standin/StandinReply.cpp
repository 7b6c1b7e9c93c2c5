/*
 * Builds StandinReply values: json() serializes an object compactly with an optional delay, raw()
 * sets every field, and success() and failure() wrap json() with a "status" of "0" or "1" and an
 * "info" text.
 */
#include "standin/StandinReply.h"

#include <QJsonDocument>

StandinReply StandinReply::json(const QJsonObject &object, int delayMs)
{
    StandinReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

StandinReply StandinReply::raw(const QByteArray &body, const QByteArray &contentType, int httpStatus, int delayMs)
{
    StandinReply reply;
    reply.body = body;
    reply.contentType = contentType;
    reply.httpStatus = httpStatus;
    reply.delayMs = delayMs;
    return reply;
}

StandinReply StandinReply::success(const QJsonValue &data, const QString &info)
{
    QJsonObject object{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("info"), info}};
    // A null or undefined `data` leaves the "data" key out entirely.
    if (!data.isNull() && !data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    return json(object);
}

StandinReply StandinReply::failure(const QString &info)
{
    return json({{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("info"), info}});
}
