/*
 * Turns an HTTP request into a StandinRequest by reading its body once in every form an endpoint
 * may need: a JSON object, multipart parts and, for a url-encoded content type, form fields.
 * fromHttp only names the method and hands the pieces to fromParts, so tests can build the same
 * struct without a connection. The typed readers then check values from the JSON body.
 */
#include "standin/StandinRequest.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRegularExpression>

#include <cmath>

QByteArray StandinRequest::header(const QByteArray &name) const
{
    // A linear scan: with a repeated header, the first one wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString StandinRequest::text(const QString &key) const
{
    // A number 12 comes back as "12"; a missing key or null gives an empty string.
    return json.value(key).toVariant().toString();
}

std::optional<double> StandinRequest::number(const QString &key, double low, double high, Form form) const
{
    const QJsonValue value = json.value(key);
    std::optional<double> found;
    if (value.isDouble()) {
        found = value.toDouble();
    } else if (value.isString() && form == Form::NumberOrText) {
        // Anchored, so "12abc", "+3" and "1e5" fail; at most 15 digits on each side of the point.
        static const QRegularExpression decimal(
            QRegularExpression::anchoredPattern(QStringLiteral("-?\\d{1,15}(\\.\\d{1,15})?")));
        if (decimal.match(value.toString()).hasMatch())
            found = value.toString().toDouble();
    }
    // Bounds are inclusive; NaN and infinities are refused before the bounds are checked.
    if (!found || !std::isfinite(*found) || *found < low || *found > high)
        return std::nullopt;
    return found;
}

std::optional<qint64> StandinRequest::integer(const QString &key, qint64 low, qint64 high, Form form) const
{
    // Bounds within ±2^53 keep every whole value exact as a double.
    const std::optional<double> value = number(key, double(low), double(high), form);
    // 12.0 is read as 12, while 12.5 is refused instead of being truncated.
    if (!value || std::trunc(*value) != *value)
        return std::nullopt;
    return qint64(*value);
}

std::optional<QString> StandinRequest::string(const QString &key) const
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

StandinRequest StandinRequest::fromHttp(const QHttpServerRequest &request)
{
    // The enum key, for example "Post", is upper-cased to "POST".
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
    // A body that is not JSON gives a null document: isJsonObject is false and json stays empty.
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    result.isJsonObject = document.isObject();
    result.json = document.object();
    result.parts = MultipartPart::parse(result.body, result.contentType);
    if (result.contentType.trimmed().toLower().startsWith("application/x-www-form-urlencoded"))
        result.form = QUrlQuery(QString::fromUtf8(result.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
    return result;
}
