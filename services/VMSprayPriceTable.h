#pragma once

#include "services/sprayPartTable.h"

#include <QJsonObject>
#include <QJsonValue>

// The prices of one car series for a body-repair order: the `data` object of the
// `sparyContent` reply. Prices are found under the service keys of sprayPartTable.
class VMSprayPriceTable
{
public:
    VMSprayPriceTable() = default;
    // Anything but an object reads as a table without prices.
    static VMSprayPriceTable fromData(const QJsonValue &data);

    // The whole `data` object, as the screen keeps it.
    QJsonObject priceDic() const { return m_priceDic; }

    // The price of a service in fen; 0 when the table has none or cannot be read.
    qint64 priceFen(const QString &serviceKey) const;
    qint64 priceFen(VMSprayPartCode code, VMSprayWork work) const;
    // `series_level_id` as received, sent back with the order; undefined when absent.
    QJsonValue seriesLevelId() const { return m_priceDic.value(QLatin1String("series_level_id")); }
    // `goldNum`: the coins an order of this series may use; 0 when absent or unreadable.
    qint64 maxGoldNumber() const;

private:
    QJsonObject m_priceDic;
};
