#include "services/CoinOffer.h"

CoinOffer CoinOffer::make(qint64 maxGoldNumber, qint64 userGoldNumber, qint64 totalFen, CoinCover cover)
{
    CoinOffer offer;
    offer.shown = maxGoldNumber > 0 && userGoldNumber > 0;
    qint64 coveredYuan = 0;
    if (totalFen > 0)
        coveredYuan = cover == CoinCover::MayPayAll ? totalFen / 100 : (totalFen - 1) / 100;
    offer.deductionGoldNumber = qBound<qint64>(0, maxGoldNumber, coveredYuan);
    offer.canSelect = offer.deductionGoldNumber > 0 && userGoldNumber >= offer.deductionGoldNumber;
    return offer;
}
