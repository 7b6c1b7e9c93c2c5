#pragma once

#include <QJsonObject>
#include <QUrl>

// The valuation service's GET /service/getUsedCarPrice: the query values a screen keeps
// and the address they make.
namespace UsedCarPriceQuery {

// `token`, then `modelId`, `regDate`, `mile` and `zone`, all empty texts.
QJsonObject defaultParaDic(const QString &token);
// <base>/service/getUsedCarPrice?token=…&modelId=…&regDate=…&mile=…&zone=…, in that
// order, each value percent-encoded whole (reserved characters, spaces, "+" and
// Chinese alike), so typed or chosen text cannot change the query.
QUrl judgeUrl(const QString &base, const QJsonObject &paraDic);

} // namespace UsedCarPriceQuery
