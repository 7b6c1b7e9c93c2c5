#include "market/UsedCarPriceQuery.h"

#include <QUrlQuery>

#include <array>

using namespace Qt::StringLiterals;

namespace {
const std::array queryKeys = {u"token"_s, u"modelId"_s, u"regDate"_s, u"mile"_s, u"zone"_s};
} // namespace

namespace UsedCarPriceQuery {

QJsonObject defaultParaDic(const QString &token)
{
    QJsonObject paraDic;
    for (const QString &key : queryKeys)
        paraDic.insert(key, key == u"token" ? token : QString());
    return paraDic;
}

QUrl judgeUrl(const QString &base, const QJsonObject &paraDic)
{
    QUrl url(base + u"/service/getUsedCarPrice"_s);
    // QUrlQuery keeps "+" (a space to many servers) and "/" as they are: it gets every
    // value already encoded.
    QUrlQuery query;
    for (const QString &key : queryKeys)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(paraDic.value(key).toString())));
    url.setQuery(query);
    return url;
}

} // namespace UsedCarPriceQuery
