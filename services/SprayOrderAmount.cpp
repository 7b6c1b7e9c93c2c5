/*
 * Keeps an order's chosen part services, each priced from the current price table, together with
 * the user's coin balance and the coin choice. Every change to the table, the services or the
 * balance ends in settleCoins, which drops a coin choice that the new state can no longer pay. The
 * coin offer is never stored: coinOffer builds it fresh on each call from the table's coin cap,
 * the balance and the services' sum, so goldNum always follows the latest state.
 */
#include "services/SprayOrderAmount.h"

#include <algorithm>

void SprayOrderAmount::setPriceTable(const VMSprayPriceTable &table)
{
    m_priceTable = table;
    // The server prices an order by its series alone: a part keeps no price of an earlier series.
    for (Service &service : m_services)
        service.priceFen = m_priceTable.priceFen(service.serviceKey);
    settleCoins();
}

bool SprayOrderAmount::addService(VMSprayPartCode code, VMSprayWork work)
{
    // A full order refuses the service and leaves everything as it was, the coin choice included.
    if (m_services.size() >= maximumServices)
        return false;
    // The key is built after this override, so a paint-only part asked for with another work is
    // keyed and priced as paint.
    if (sprayPartTable::part(code).paintOnly)
        work = VMSprayWork::Paint;
    const QString key = sprayPartTable::serviceKey(code, work);
    m_services.append({code, work, key, m_priceTable.priceFen(key)});
    settleCoins();
    return true;
}

int SprayOrderAmount::removeServices(VMSprayPartCode code)
{
    // removeIf gives how many entries went; a part with no services gives 0, and the coins are
    // still settled.
    const auto removed = m_services.removeIf([code](const Service &service) { return service.code == code; });
    settleCoins();
    return int(removed);
}

int SprayOrderAmount::serviceCount(VMSprayPartCode code) const
{
    return int(std::count_if(m_services.cbegin(), m_services.cend(),
                             [code](const Service &service) { return service.code == code; }));
}

void SprayOrderAmount::setUserGoldNumber(qint64 balance)
{
    // A negative balance is kept as 0 coins.
    m_userGoldNumber = qMax<qint64>(0, balance);
    settleCoins();
}

void SprayOrderAmount::setCoinsChosen(bool chosen)
{
    // The offer is checked as it stands now; a choice refused here stays false until a later call
    // asks again.
    m_coinsChosen = chosen && coinOffer().canSelect;
}

CoinOffer SprayOrderAmount::coinOffer() const
{
    return CoinOffer::make(m_priceTable.maxGoldNumber(), m_userGoldNumber, servicesTotalFen());
}

qint64 SprayOrderAmount::goldNum() const
{
    return m_coinsChosen ? coinOffer().deductionGoldNumber : 0;
}

qint64 SprayOrderAmount::servicesTotalFen() const
{
    qint64 total = 0;
    for (const Service &service : m_services)
        total += service.priceFen;
    return total;
}

void SprayOrderAmount::settleCoins()
{
    if (m_coinsChosen && !coinOffer().canSelect)
        m_coinsChosen = false;
}
