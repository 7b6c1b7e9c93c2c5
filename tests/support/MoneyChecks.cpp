#include "tests/support/MoneyChecks.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/payservice/PayServices.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace MoneyChecks {

QSet<QString> payIds(const StandinServer &server)
{
    QSet<QString> asked;
    for (const StandinRequest &pay : server.requests(u"/payservice/pay"_s))
        asked.insert(pay.json.value(u"payId"_s).toString());
    return asked;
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

void checkPaidOnce(StandinServer &server, const QString &orderNo, const QString &noticePath, qint64 amountFen)
{
    QTRY_VERIFY_WITH_TIMEOUT(server.state().payableOrders().isPaid(orderNo), 30000);
    QTRY_COMPARE(server.requests(noticePath).size(), 1);
    QCOMPARE(payIds(server).size(), 1);
    const std::optional<QJsonObject> trade = PaidTrades::paidTrade(server.state(), orderNo);
    QVERIFY(trade);
    check(server, orderNo, noticePath, 1, true, trade->value(u"tradeNo"_s).toString(), amountFen);
}

} // namespace MoneyChecks
