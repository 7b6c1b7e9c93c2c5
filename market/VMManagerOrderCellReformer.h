#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a brokerage-order reply (`newCarBuyOrderList`, `oldCarBuyOrderList`) into brokerage rows
// (VMManagerOrderRow), one per order, in order.
class VMManagerOrderCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
