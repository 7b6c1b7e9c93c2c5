/*
 * Formats an earning row's texts and computes its share of the line.
 */
#include "usercentre/VMVirtualCoinIncreaseRow.h"

#include <QtGlobal>

#include <cmath>

using namespace Qt::StringLiterals;

QString VMVirtualCoinIncreaseRow::kind()
{
    return u"VMVirtualCoinIncreaseCell"_s;
}

double VMVirtualCoinIncreaseRow::share() const
{
    // The negated test also rejects NaN. The result is clamped: 30 against a top of 40 gives 0.75,
    // and a negative count gives 0.
    if (!(topValue > 0) || !std::isfinite(topValue))
        return 0;
    return qBound(0.0, double(increaseCount) / topValue, 1.0);
}

QString VMVirtualCoinIncreaseRow::timesText() const
{
    return u"%1次"_s.arg(increaseTimes);
}

QString VMVirtualCoinIncreaseRow::coinsText() const
{
    return u" +%1"_s.arg(increaseCount);
}
