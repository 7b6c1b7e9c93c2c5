#pragma once

#include "standin/endpoints/Paging.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class DemoState;
class StandinServer;
struct PayableOrder;

// What the merchant knows of the money of its orders, kept in the demo state's records:
// - "paidTrade" (id = order number): the payment that paid the order: {service, tradeNo,
//   amountFen}, so that a repeat of its notice changes nothing.
// - "paymentToReturn": a payment that arrived for an order it cannot pay (paid already,
//   closed, or at another amount): {orderNo, service, tradeNo, amountFen, reason, time}.
//   Kept for the merchant to return, never dropped; one row per payment, however often its
//   notice comes.
// - "closedOrder" (id = order number): an unpaid order the merchant closed; nothing pays it.
// The payment services keep their own record of what they took (PayServices); the merchant
// learns of it from their notices, and asks them before it closes an order or hands out a new
// prepay order for it.
namespace PaidTrades {

inline const QString paidKind = QStringLiteral("paidTrade");
inline const QString returnKind = QStringLiteral("paymentToReturn");
inline const QString closedKind = QStringLiteral("closedOrder");

// A genuine payment of `service`'s trade `tradeNo` for `order` (its notice, or the services'
// answer to a query): it pays the order when the order is due at that amount and no other trade
// paid it; a repeat of the payment that paid it changes nothing; any other is kept to return.
void take(StandinServer &server, const PayableOrder &order, const QString &service, const QString &tradeNo,
          qint64 paidFen);
// Asks the payment services what they took for the order and applies it as its notice would,
// whether or not the notice came.
void applyServicePayments(StandinServer &server, const QString &orderNo);
// A list's pages of orders (rows by `id`) as they stand: the services are asked for the page's
// unpaid orders before it is answered, so an order whose notice has not come is not listed as due.
Paging::Fetch asTheyStand(StandinServer &server, Paging::Fetch fetch);
// The trade that paid the order.
std::optional<QJsonObject> paidTrade(DemoState &state, const QString &orderNo);
QList<QJsonObject> paymentsToReturn(DemoState &state);

void close(DemoState &state, const QString &orderNo);
bool isClosed(DemoState &state, const QString &orderNo);

} // namespace PaidTrades
