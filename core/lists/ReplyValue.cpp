/*
 * Reads loosely typed values from server records. A text passes through, a number becomes plain
 * decimal text, and anything else reads as missing. integer() accepts numbers or numeric texts,
 * and records() lists a page's `data` elements as objects.
 */
#include "core/lists/ReplyValue.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace ReplyValue {

QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return {};
}

QString format(const QString &pattern, const QJsonValue &value)
{
    if (!value.isString() && !value.isDouble())
        return {};
    // For example, the pattern "%1 km" with the number 12.5 gives "12.5 km".
    return pattern.arg(text(value));
}

std::optional<qint64> integer(const QJsonValue &value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        // Spaces around the text are ignored, so " 42 " reads as 42; an unparsable text gives
        // none.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Far outside any state or code the server sends; not worth a whole part.
    if (!std::isfinite(number) || std::fabs(number) > 1e15)
        return std::nullopt;
    // Truncates toward zero: 7.9 gives 7 and "-3.7" gives -3. The bound checked above keeps the
    // cast well inside qint64's range.
    return qint64(std::trunc(number));
}

QList<QJsonObject> records(const QJsonObject &reply)
{
    QList<QJsonObject> list;
    // A missing or non-array `data` reads as an empty array, giving an empty list.
    const QJsonArray data = reply.value(QLatin1String("data")).toArray();
    list.reserve(data.size());
    for (const QJsonValue &element : data)
        list.append(element.toObject());
    return list;
}

} // namespace ReplyValue
