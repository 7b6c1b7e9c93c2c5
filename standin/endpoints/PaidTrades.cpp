/*
 * Decides what each reported payment does to an order and keeps the outcome in the demo records.
 * take either pays the order, ignores an exact repeat, or keeps the money to return;
 * applyServicePayments feeds it what the payment services report for an order, and asTheyStand
 * does that for each unpaid order on a listed page. Closed orders are rows of their own kind that
 * take checks before accepting money.
 */
#include "standin/endpoints/PaidTrades.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PurchaseOrders.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace PaidTrades {

namespace {

void keepToReturn(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo,
                  qint64 amountFen, const QString &reason)
{
    // One row per service and trade: service "wx" with trade "42" gives the id "wx/42", so a
    // repeated notice adds nothing.
    const QString id = service + u'/' + tradeNo;
    if (state.records().find(returnKind, id))
        return;
    state.records().add(returnKind,
                        {{u"id"_s, id},
                         {u"orderNo"_s, orderNo},
                         {u"service"_s, service},
                         {u"tradeNo"_s, tradeNo},
                         {u"amountFen"_s, amountFen},
                         {u"reason"_s, reason},
                         {u"time"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)}});
}

} // namespace

void take(StandinServer &server, const PayableOrder &order, const QString &service, const QString &tradeNo,
          qint64 paidFen)
{
    DemoState &state = server.state();
    const std::optional<QJsonObject> taken = paidTrade(state, order.orderNo);
    const bool paid = state.payableOrders().isPaid(order.orderNo);
    // Only a repeat of the exact trade that paid the order returns with nothing changed.
    if (paid && taken && taken->value(u"service"_s).toString() == service
        && taken->value(u"tradeNo"_s).toString() == tradeNo)
        return;
    QString refusal;
    // Refusals are tried in order: already paid, then closed, then wrong amount; an order due zero
    // or less can never be paid.
    if (paid)
        refusal = u"订单已支付"_s;
    else if (isClosed(state, order.orderNo))
        refusal = u"订单已关闭"_s;
    else if (order.amountFen <= 0 || paidFen != order.amountFen)
        refusal = u"支付金额不符"_s;
    if (!refusal.isEmpty()) {
        // The message goes out only for the first notice of a payment, since the row is added
        // after this check.
        if (!state.records().find(returnKind, service + u'/' + tradeNo))
            server.sayWhenKept(
                u"velmora-standin: kept a %1 payment of order %2 to return: %3"_s.arg(service, order.orderNo, refusal));
        keepToReturn(state, order.orderNo, service, tradeNo, paidFen, refusal);
        return;
    }
    // Any earlier paid row for this order is replaced by the paying trade.
    state.records().remove(paidKind, order.orderNo);
    state.records().add(
        paidKind,
        {{u"id"_s, order.orderNo}, {u"service"_s, service}, {u"tradeNo"_s, tradeNo}, {u"amountFen"_s, paidFen}});
    // Nothing is left to pay, the area that made it hears of it, and an unpaid purchase order moves on.
    state.payableOrders().markPaid(order.orderNo);
    // depositPaid runs after markPaid, so the order is already marked paid when the purchase order
    // moves on.
    PurchaseOrders::depositPaid(state, order.orderNo);
}

void applyServicePayments(StandinServer &server, const QString &orderNo)
{
    DemoState &state = server.state();
    for (const ServicePayment &payment : state.payServices().paymentsOf(orderNo)) {
        // Read again each time: the payment before may have paid it.
        if (const std::optional<PayableOrder> order = state.payableOrders().find(orderNo))
            take(server, *order, payment.service, payment.tradeNo, payment.amountFen);
    }
}

Paging::Fetch asTheyStand(StandinServer &server, Paging::Fetch fetch)
{
    // The wrapper keeps the server by reference, so the server must outlive the returned fetch.
    return [&server, fetch = std::move(fetch)](qint64 offset, qint64 count) {
        const QList<QJsonObject> rows = fetch(offset, count);
        PayableOrders &payable = server.state().payableOrders();
        bool changed = false;
        for (const QJsonObject &row : rows) {
            const QString orderNo = row.value(u"id"_s).toString();
            // Orders already paid, and rows that are no payable order, need no query.
            if (payable.isPaid(orderNo) || !payable.find(orderNo))
                continue;
            applyServicePayments(server, orderNo);
            // Only a payment that actually paid the order counts; money kept to return leaves the
            // rows as they were, and no second fetch is made.
            changed = changed || payable.isPaid(orderNo);
        }
        // A payment applied changed its row.
        return changed ? fetch(offset, count) : rows;
    };
}

std::optional<QJsonObject> paidTrade(DemoState &state, const QString &orderNo)
{
    return state.records().find(paidKind, orderNo);
}

QList<QJsonObject> paymentsToReturn(DemoState &state)
{
    return state.records().rows(returnKind);
}

void close(DemoState &state, const QString &orderNo)
{
    // Closing twice adds one row.
    if (!isClosed(state, orderNo))
        state.records().add(closedKind, {{u"id"_s, orderNo}});
}

bool isClosed(DemoState &state, const QString &orderNo)
{
    return state.records().find(closedKind, orderNo).has_value();
}

} // namespace PaidTrades
