#pragma once

#include "core/lists/ListRow.h"

#include <QString>

// One spending record of `goldConsumptionLog`: its date, what it paid for and the coins
// spent, each shown as it comes.
struct VMVirtualCoinConsumeRow : ListRow
{
    static constexpr double rowHeight = 60;

    QString consumeDate;
    QString consumeDetail;
    QString consumeCount; // "-15"

    double cellHeight() const override { return rowHeight; }
    QString cellKind() const override { return kind(); }
    static QString kind();
};
