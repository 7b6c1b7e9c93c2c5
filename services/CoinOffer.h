#pragma once

#include <QtGlobal>

// What the coin row of a service order offers for the current choices. One coin
// offsets one yuan; the order never spends more coins than it allows, than the whole
// yuan of its amount (the coins may pay all of it) or than the user holds.
struct CoinOffer
{
    qint64 deductionGoldNumber = 0; // the coins the order would spend
    bool shown = false;             // both the order's allowance and the balance are above 0
    bool canSelect = false;         // there are coins to spend and the balance pays them

    static CoinOffer make(qint64 maxGoldNumber, qint64 userGoldNumber, qint64 totalFen);
};
