#pragma once

#include <QString>

class StandinServer;

// Spending and earning coins as the member pages show them. The balance is the demo
// state's (members()); each spending leaves a row of kind "coinLog" ({mobileNo,
// consumptionTime, consumptionName, consumptionMoney}), each way of earning a row of kind
// "coinEarning" ({mobileNo, name, increaseNum, increaseGold}).
namespace CoinLog {

inline const QString spendingKind = QStringLiteral("coinLog");
inline const QString earningKind = QStringLiteral("coinEarning");

// Takes `coins` off the balance with a record named `what`; false, and nothing taken, when short.
bool spend(StandinServer &server, const QString &mobileNo, qint64 coins, const QString &what);

} // namespace CoinLog
