/*
 * Builds and edits the JSON body posted for store lists. The functions are static and edit the
 * caller's object in place; setPage writes only `pageno`, so the filter's keys survive every page.
 */
#include "services/VMCarStoreListParameters.h"

using namespace Qt::StringLiterals;

const QString VMCarStoreListParameters::locationConditionKey = u"地区条件"_s;
const QString VMCarStoreListParameters::sortConditionKey = u"排序条件"_s;

QJsonObject VMCarStoreListParameters::make(const QString &longitude, const QString &latitude)
{
    // The two ids go out as strings, while pageno, pagesize and condition are numbers.
    return {
        {u"cityId"_s, u"11067"_s}, {u"areaId"_s, u"11182"_s}, {u"longitude"_s, longitude}, {u"latitude"_s, latitude},
        {u"pageno"_s, 1},          {u"pagesize"_s, 20},       {u"condition"_s, 1},
    };
}

void VMCarStoreListParameters::applyFilter(QJsonObject &parameters, const QJsonObject &choice)
{
    const QString area = choice.value(locationConditionKey).toString();
    const QString sort = choice.value(sortConditionKey).toString();
    // Any other title, or a missing key, gives areaId "0" and condition 1. Example: the titles
    // "郊县" and "好评优先" give areaId "0" and condition 0.
    parameters.insert(u"areaId"_s, area == u"全部"_s || area == u"市区"_s ? u"1"_s : u"0"_s);
    parameters.insert(u"condition"_s, sort == u"全部"_s || sort == u"好评优先"_s ? 0 : 1);
}

void VMCarStoreListParameters::setPage(QJsonObject &parameters, int pageno)
{
    parameters.insert(u"pageno"_s, pageno);
}
