#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a `carList` or favourites reply into car rows (VMCarListRow), one per car
// record, in order.
class VMCarListReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
