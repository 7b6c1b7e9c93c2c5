#pragma once

#include "services/CoinOffer.h"
#include "services/VMWashServiceRow.h"

#include <QList>

// The amount of a car-wash order, in fen, worked out afresh from the current choices:
// the chosen services' prices, less the coins when they are chosen and can pay. The
// coins may pay the whole order (nothing is left to pay then) but never more.
struct VMWashOrderTotal
{
    qint64 servicesFen = 0;
    qint64 maxGoldNumber = 0; // the largest allowance among the chosen services
    CoinOffer coins;          // what the coin row offers
    bool coinsChosen = false; // false when the coins were chosen but can no longer pay
    qint64 goldNum = 0;       // the coins spent
    qint64 amountFen = 0;

    bool needsPayment() const { return amountFen > 0; }

    static VMWashOrderTotal forChoices(const QList<VMWashServiceRow> &chosenServices, bool coinsChosen,
                                       qint64 userGoldNumber);
};
