#include "tests/support/MoneyChecks.h"

#include "platform/base/PaidTradeRecord.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace MoneyChecks {

QSet<QString> claimedTrades(const StandinServer &server)
{
    QSet<QString> trades;
    for (const StandinRequest &claim : server.requests(PaidTradeRecord::claimPath()))
        trades.insert(claim.json.value(u"tradeNo"_s).toString());
    return trades;
}

void check(StandinServer &server, const QString &orderNo, const QString &noticePath, int noticed, bool paid,
           const QString &paidBy, qint64 amountFen)
{
    DemoState &state = server.state();
    QCOMPARE(server.requests(noticePath).size(), noticed);
    QCOMPARE(state.payableOrders().isPaid(orderNo), paid);
    if (!paidBy.isEmpty()) {
        QCOMPARE(state.payableOrders().find(orderNo)->paidFen, amountFen);
        QCOMPARE(PaidTrades::paidTrade(state, orderNo)->value(u"tradeNo"_s).toString(), paidBy);
    }
    QCOMPARE(PaidTrades::paymentsToReturn(state), QList<QJsonObject>());
}

} // namespace MoneyChecks
