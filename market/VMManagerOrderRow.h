#pragma once

#include "market/VMOrderToBuyRow.h"

// What one row of the broker's own orders shows (`newCarBuyOrderList`,
// `oldCarBuyOrderList`): the appointment row's parts, the broker's commission and a
// section with the buyer's name and phone that every row carries. An intention order
// not yet priced (state 20 or before) shows "￥-万" and "佣金 -元".
struct VMManagerOrderRow : VMOrderToBuyRow
{
    QString cellKind() const override;
    bool isBrokerage() const override { return true; }

    static VMManagerOrderRow fromRecord(const QJsonObject &record);
};
