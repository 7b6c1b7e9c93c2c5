#pragma once

#include <QtGlobal>

// Whether an order's coins may pay all of it, or must leave something to pay.
enum class CoinCover { LeaveSomethingToPay, MayPayAll };

// What the coin row of a service order offers for the current choices. One coin
// offsets one yuan; the order never spends more coins than it allows, than the
// amount (as `cover` says) or than the user holds.
struct CoinOffer
{
    qint64 deductionGoldNumber = 0; // the coins the order would spend
    bool shown = false;             // both the order's allowance and the balance are above 0
    bool canSelect = false;         // there are coins to spend and the balance pays them

    static CoinOffer make(qint64 maxGoldNumber, qint64 userGoldNumber, qint64 totalFen, CoinCover cover);
};
