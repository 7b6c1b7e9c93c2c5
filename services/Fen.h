#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Amounts of the service orders are kept in fen (hundredths of a yuan) as integers,
// so that sums and coin deductions are exact; yuan appear only in texts.
namespace Fen {

// A yuan amount as the server sends it, a number or a decimal text ("30", "30.5",
// " 30.00 "), rounded half up to the fen. None for anything else: a missing value,
// another kind, a negative amount or one beyond any price.
std::optional<qint64> fromYuan(const QJsonValue &value);
std::optional<qint64> fromYuanText(const QString &text);
// "%.2f" of the amount in yuan: 1234.50, -3.00.
QString yuanText(qint64 fen);

} // namespace Fen
