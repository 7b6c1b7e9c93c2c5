#pragma once

#include "core/lists/ListRow.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One dealer's stock car of a new-car brokerage order, read from one element of
// `checkCarBeans`: what its row shows and what the order form takes when it is chosen.
struct ExistCarDetailRow : ListRow
{
    static constexpr double rowHeight = 80;

    QString carId;
    QString merchantName;
    QJsonValue commission; // yuan, as it came
    QJsonValue minPrice;   // 10,000 yuan, as it came
    QString carColorId;
    QString carColorname;
    // What the labels show: "%@元" and "优惠价 %@", empty when the value is missing.
    QString feeText;
    QString priceInfoText;

    double cellHeight() const override { return rowHeight; }
    QString cellKind() const override { return kind(); }
    static QString kind();

    static ExistCarDetailRow fromBean(const QJsonObject &bean);
};
