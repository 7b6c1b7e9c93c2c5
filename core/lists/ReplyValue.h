#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// How list rows read the values of a server record. A text or a number is shown as it
// comes; anything else (absent, null, true or false, a list, an object) counts as
// missing, so a malformed record shows empty texts instead of stray formats.
namespace ReplyValue {

// A text as it is, a number in its plain decimal form (12.5, 5000); empty when missing.
QString text(const QJsonValue &value);
// `pattern` with %1 replaced by the value's text; empty when the value is missing.
QString format(const QString &pattern, const QJsonValue &value);
// The whole part of a number or of a numeric text; none when missing or not numeric.
std::optional<qint64> integer(const QJsonValue &value);
// The records of a page reply: the elements of its `data` list in order, an element
// that is not an object read as an empty record; none when `data` is not a list.
QList<QJsonObject> records(const QJsonObject &reply);

} // namespace ReplyValue
