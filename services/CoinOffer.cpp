/*
 * Sets the coin row's offer from the order's allowance, the balance and the amount in fen.
 */
#include "services/CoinOffer.h"

CoinOffer CoinOffer::make(qint64 maxGoldNumber, qint64 userGoldNumber, qint64 totalFen)
{
    CoinOffer offer;
    offer.shown = maxGoldNumber > 0 && userGoldNumber > 0;
    const qint64 coveredYuan = totalFen > 0 ? totalFen / 100 : 0;
    // totalFen 3050 covers 30 yuan, so an allowance of 50 gives 30.
    offer.deductionGoldNumber = qBound<qint64>(0, maxGoldNumber, coveredYuan);
    offer.canSelect = offer.deductionGoldNumber > 0 && userGoldNumber >= offer.deductionGoldNumber;
    return offer;
}
