#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a `goldConsumptionLog` reply into record rows (VMVirtualCoinConsumeRow), one per
// element of `data`, in order. Plain data only, so the page runs it off the main thread.
class VMVirtualCoinConsumeCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
