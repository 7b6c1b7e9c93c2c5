#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class DemoState;

// What the payment services and the merchant know of the money of an order, kept in the demo
// state's records, so that every run of the app against one stand-in shares it:
// - "paidTrade" (id = order number): the one payment that pays the order: {service, tradeNo,
//   amountFen, claimedAt}. The simulated payment services claim it before they take the money,
//   so that an order already paid is never paid again, whichever run shows the sheet. A claim
//   that no notice confirms lapses once the services' resends are over (`claimLifetime` after
//   `claimedAt`, by the CoinHolds clock), and the order can be paid again: a notice that still
//   comes later pays it if nothing else did, or is kept to return.
// - "paymentToReturn": a payment that arrived for an order it cannot pay (paid already,
//   closed, or at another amount): {orderNo, service, tradeNo, amountFen, reason, time}.
//   Kept for the merchant to return, never dropped; one row per payment, however often its
//   notice comes.
// - "closedOrder" (id = order number): an unpaid order the merchant closed; nothing pays it.
// - "grantedTrade" (id = service/tradeNo): every trade a claim was granted to, {orderNo,
//   amountFen}: its money was taken, so the record answers it granted each time it is asked
//   again, also after its claim lapsed (its notice then pays the order or is kept to return).
namespace PaidTrades {

inline const QString paidKind = QStringLiteral("paidTrade");
inline const QString returnKind = QStringLiteral("paymentToReturn");
inline const QString closedKind = QStringLiteral("closedOrder");
inline const QString grantedKind = QStringLiteral("grantedTrade");
// Longer than the payment services send a notice again (about 14 minutes).
inline constexpr std::chrono::minutes claimLifetime{20};

// Why a claim was refused; `underWay` when another trade's fresh claim holds the order.
struct Refusal
{
    QString reason;
    bool underWay = false;
};
// Takes the order `orderNo` for one payment of `service`'s trade `tradeNo` of `amountFen`: the
// refusal when it is paid, closed, taken by another trade's fresh claim, or due at another
// amount. A trade granted once is granted again, whatever came since; any other is judged afresh.
std::optional<Refusal> claim(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo,
                             qint64 amountFen);
// The order of an unpaid claim by that trade is free again: its payment could not pay it.
void release(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo);
// The trade that paid, or was taken to pay, the order.
std::optional<QJsonObject> paidTrade(DemoState &state, const QString &orderNo);
// Frees an unpaid order whose claim lapsed; true when it did.
bool releaseIfLapsed(DemoState &state, const QString &orderNo);
// Whether an unpaid order is taken by a claim that has not lapsed: its payment is under way.
bool hasFreshClaim(DemoState &state, const QString &orderNo);
// The refusal of a second payment while a fresh claim's payment is under way.
QString underWay();
// Keeps a payment to return (once per service and trade).
void keepToReturn(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo,
                  qint64 amountFen, const QString &reason);
QList<QJsonObject> paymentsToReturn(DemoState &state);

void close(DemoState &state, const QString &orderNo);
bool isClosed(DemoState &state, const QString &orderNo);

} // namespace PaidTrades
