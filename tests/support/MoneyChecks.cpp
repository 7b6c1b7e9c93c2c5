#include "tests/support/MoneyChecks.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/payservice/PayServices.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace MoneyChecks {

QSet<QString> payIds(const StandinServer &server)
{
    QSet<QString> asked;
    // A set, so a payId asked several times counts once.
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
    // Checked whatever was paid: nothing may be left to return.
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
    QCOMPARE(payIds(server).size(), 1);
    // The one payId asked is the payment expected to have paid.
    checkPaidOnceBy(server, orderNo, noticePath, *payIds(server).cbegin(), amountFen);
}

void checkPaidOnceBy(StandinServer &server, const QString &orderNo, const QString &noticePath, const QString &payId,
                     qint64 amountFen)
{
    // Waits up to thirty seconds for the order to turn paid, then for exactly one notice with
    // QTRY's default wait.
    QTRY_VERIFY_WITH_TIMEOUT(server.state().payableOrders().isPaid(orderNo), 30000);
    QTRY_COMPARE(server.requests(noticePath).size(), 1);
    const QList<ServicePayment> taken = server.state().payServices().paymentsOf(orderNo);
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.constFirst().payId, payId);
    // The taken payment's trade is passed as paidBy, so check also compares the paid trade and the
    // amount.
    check(server, orderNo, noticePath, 1, true, taken.constFirst().tradeNo, amountFen);
}

qint64 coinBalance(StandinServer &server, const QString &mobileNo)
{
    const StandinRequest request = StandinRequest::fromParts(
        "POST", StandinServer::clientPath(u"memberInfo"_s), {}, {{"Content-Type", "application/json"}},
        QJsonDocument(QJsonObject{{u"mobileNo"_s, mobileNo}}).toJson());
    const QJsonObject reply = QJsonDocument::fromJson(server.answer(request).body).object();
    // Minus one when the answer has no goldNum.
    return reply.value(u"data"_s).toObject().value(u"goldNum"_s).toInteger(-1);
}

} // namespace MoneyChecks
