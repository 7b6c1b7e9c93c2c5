#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a `memberInfo` reply into earning rows (VMVirtualCoinIncreaseRow), one per
// element of `data`.`increaseCurve`, in order, all measured against the largest coins.
class VMVirtualCoinIncreaseCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
