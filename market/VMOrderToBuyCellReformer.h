#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns an `appointmentOrderList` reply into booking and purchase-order rows (VMOrderToBuyRow), one per
// order, in order.
class VMOrderToBuyCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
