#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One answer of the stand-in: a body with its content type and HTTP status, sent after
// an optional delay. Endpoints build it with the factories; tests set it per endpoint.
struct StandinReply
{
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json");
    int httpStatus = 200;
    int delayMs = 0;

    static StandinReply json(const QJsonObject &object, int delayMs = 0);
    // `httpStatus` must be one of the standard statuses; an empty `contentType` sends none.
    static StandinReply raw(const QByteArray &body, const QByteArray &contentType, int httpStatus = 200,
                            int delayMs = 0);
    // {status "0", info, data}; a null `data` leaves the key out, as many endpoints of the contract do.
    static StandinReply success(const QJsonValue &data = QJsonValue(), const QString &info = QStringLiteral("成功"));
    // {status "1", info}
    static StandinReply failure(const QString &info);
};

class StandinReader;

// Where the answer to one request goes: the reader that took it, on its own thread.
struct ReplyTo
{
    StandinReader *reader = nullptr;
    quint64 id = 0;

    // From any thread; a client gone meanwhile takes its answer with it.
    void send(const StandinReply &reply) const;
};
