#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a page of `sprayOrderList` (or its history list) into service-order rows
// (VMServiceOrderRow), one per order record, in order.
class VMSparyOrderCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
