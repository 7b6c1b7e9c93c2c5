#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a `checkCarState` reply into stock-car rows (ExistCarDetailRow), one per element
// of `data` → `checkCarBeans`, in order; none when either is missing.
class VMExistCarDetailCellReoformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
