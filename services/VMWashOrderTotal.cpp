/*
 * Derives a wash order's totals from the chosen services, the coin choice and the balance.
 */
#include "services/VMWashOrderTotal.h"

VMWashOrderTotal VMWashOrderTotal::forChoices(const QList<VMWashServiceRow> &chosenServices, bool coinsChosen,
                                              qint64 userGoldNumber)
{
    VMWashOrderTotal total;
    for (const VMWashServiceRow &service : chosenServices) {
        total.servicesFen += service.priceFen;
        // The allowance is the largest single service's, not their sum: services allowing 3 and 5
        // coins allow 5.
        total.maxGoldNumber = qMax(total.maxGoldNumber, service.goldNumber);
    }
    total.coins = CoinOffer::make(total.maxGoldNumber, userGoldNumber, total.servicesFen);
    total.coinsChosen = coinsChosen && total.coins.canSelect;
    total.goldNum = total.coinsChosen ? total.coins.deductionGoldNumber : 0;
    // Each coin is worth 100 fen, so 2 coins off 2500 fen leave 2300.
    total.amountFen = total.servicesFen - total.goldNum * 100;
    return total;
}
