#include "tests/support/MoneyChecks.h"

#include "platform/base/PaidTradeRecord.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/payservice/PayServices.h"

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
    // What the payment services took for the order: the one payment that paid it, or nothing.
    const QList<ServicePayment> taken = state.payServices().paymentsOf(orderNo);
    if (!paidBy.isEmpty()) {
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.constFirst().tradeNo, paidBy);
        QCOMPARE(taken.constFirst().amountFen, amountFen);
    } else if (!paid) {
        QCOMPARE(taken.size(), 0);
    }
}

} // namespace MoneyChecks
