#pragma once

#include <QJsonObject>
#include <QString>

// The parameters of a screen's partner-store requests: made once per screen with the
// position known then, narrowed by the store filter, and given the page of each request.
class VMCarStoreListParameters
{
public:
    VMCarStoreListParameters() = delete;

    // The keys of the store filter's choice.
    static const QString locationConditionKey; // "地区条件"
    static const QString sortConditionKey;     // "排序条件"

    // `cityId` "11067", `areaId` "11182", the position, `pageno` 1, `pagesize` 20, `condition` 1.
    static QJsonObject make(const QString &longitude, const QString &latitude);
    // The store filter's choice ("地区条件", "排序条件" as the button titles, or empty):
    // `areaId` "1" for "全部" or "市区", else "0"; `condition` 0 for "全部" or "好评优先", else 1.
    static void applyFilter(QJsonObject &parameters, const QJsonObject &choice);
    static void setPage(QJsonObject &parameters, int pageno);
};
