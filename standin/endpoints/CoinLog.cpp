/*
 * Spends a member's coins and records each spending as a coinLog row stamped with the local time.
 */
#include "standin/endpoints/CoinLog.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"

#include <QDateTime>

namespace CoinLog {

bool spend(StandinServer &server, const QString &mobileNo, qint64 coins, const QString &what)
{
    // Spending zero succeeds with no record; a negative amount is refused.
    if (coins <= 0)
        return coins == 0;
    // The balance is checked and reduced before anything is logged, so a refused spend leaves no
    // log row.
    if (!server.state().members().spendCoins(mobileNo, coins))
        return false;
    server.state().records().add(spendingKind,
                                 {
                                     {QStringLiteral("mobileNo"), mobileNo},
                                     {QStringLiteral("consumptionTime"),
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                     {QStringLiteral("consumptionName"), what},
                                     {QStringLiteral("consumptionMoney"), coins},
                                 });
    return true;
}

} // namespace CoinLog
