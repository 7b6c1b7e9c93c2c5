#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a page of `washOrderList` (or its history list) into service-order rows
// (VMServiceOrderRow), one per order record, in order.
class VMWashOrderCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
