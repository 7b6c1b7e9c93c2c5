#pragma once

#include "standin/MultipartPart.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

class QHttpServerRequest;

// A request as the stand-in received it: endpoints read it, tests read it back.
struct StandinRequest
{
    QByteArray method; // "POST", "GET", ...
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray contentType; // the whole header, parameters included
    QByteArray body;
    bool isJsonObject = false;
    QJsonObject json;           // the body, when it is one JSON object
    QUrlQuery form;             // the fields, when the body is application/x-www-form-urlencoded
    QList<MultipartPart> parts; // the parts, when the body is multipart/form-data

    // A header by name, case-insensitively; empty when absent.
    QByteArray header(const QByteArray &name) const;
    // A JSON body's value as text, numbers in their shortest form; empty when absent.
    QString text(const QString &key) const;

    // Typed readers of the JSON body: nothing when the key is missing, of another type or out of
    // bounds, so that a fraction or an absurd number is refused rather than read as some other value.
    enum class Form { Number, NumberOrText };
    // A whole number within [low, high]; with NumberOrText also its decimal text ("12").
    std::optional<qint64> integer(const QString &key, qint64 low, qint64 high, Form form = Form::Number) const;
    // A finite number within [low, high]; with NumberOrText also its decimal text ("12.5").
    std::optional<double> number(const QString &key, double low, double high, Form form = Form::Number) const;
    // A JSON text.
    std::optional<QString> string(const QString &key) const;

    static StandinRequest fromHttp(const QHttpServerRequest &request);
    // The same reading from a request's pieces: the body is read as JSON and as multipart.
    static StandinRequest fromParts(const QByteArray &method, const QString &path, const QUrlQuery &query,
                                    const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body);
};
