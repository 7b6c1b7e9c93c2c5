#include "standin/endpoints/PaidTrades.h"

#include "standin/DemoState.h"
#include "standin/endpoints/CoinHolds.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace PaidTrades {

namespace {

bool isFresh(const QJsonObject &taken)
{
    // A claim kept before claims carried their time is long over.
    const qint64 claimedAt = taken.value(u"claimedAt"_s).toInteger(0);
    return CoinHolds::now() - claimedAt < std::chrono::milliseconds(claimLifetime).count();
}

} // namespace

std::optional<Refusal> claim(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo,
                             qint64 amountFen)
{
    const std::optional<PayableOrder> order = state.payableOrders().find(orderNo);
    if (!order)
        return Refusal{u"订单不存在"_s};
    // The money of a granted trade was taken: asked again, it is answered as it was, and takes the
    // order again when that is free, so that its notice pays it.
    const QString grantedId = service + u'/' + tradeNo;
    const std::optional<QJsonObject> grant = state.records().find(grantedKind, grantedId);
    const bool granted = grant && grant->value(u"orderNo"_s).toString() == orderNo;
    const auto refused = [granted](Refusal refusal) { return granted ? std::nullopt : std::optional(refusal); };
    if (isClosed(state, orderNo))
        return refused({u"订单已关闭"_s});
    releaseIfLapsed(state, orderNo);
    const bool paid = state.payableOrders().isPaid(orderNo);
    if (const std::optional<QJsonObject> taken = paidTrade(state, orderNo)) {
        const bool same =
            taken->value(u"service"_s).toString() == service && taken->value(u"tradeNo"_s).toString() == tradeNo;
        if (same)
            return std::nullopt;
        return refused(paid ? Refusal{u"该订单已支付"_s} : Refusal{underWay(), true});
    }
    if (paid)
        return refused({u"该订单已支付"_s});
    // Money that could not pay the order is never taken for it.
    if (amountFen != order->amountFen && !granted)
        return Refusal{u"支付金额不符"_s};
    state.records().add(paidKind,
                        {{u"id"_s, orderNo},
                         {u"service"_s, service},
                         {u"tradeNo"_s, tradeNo},
                         {u"amountFen"_s, amountFen},
                         {u"claimedAt"_s, CoinHolds::now()}});
    if (!grant)
        state.records().add(grantedKind, {{u"id"_s, grantedId}, {u"orderNo"_s, orderNo}, {u"amountFen"_s, amountFen}});
    return std::nullopt;
}

bool releaseIfLapsed(DemoState &state, const QString &orderNo)
{
    const std::optional<QJsonObject> taken = paidTrade(state, orderNo);
    if (!taken || state.payableOrders().isPaid(orderNo) || isFresh(*taken))
        return false;
    state.records().remove(paidKind, orderNo);
    return true;
}

bool hasFreshClaim(DemoState &state, const QString &orderNo)
{
    const std::optional<QJsonObject> taken = paidTrade(state, orderNo);
    return taken && !state.payableOrders().isPaid(orderNo) && isFresh(*taken);
}

QString underWay()
{
    return u"该订单正在支付中，请稍后再试"_s;
}

void release(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo)
{
    const std::optional<QJsonObject> taken = paidTrade(state, orderNo);
    if (taken && !state.payableOrders().isPaid(orderNo) && taken->value(u"service"_s).toString() == service
        && taken->value(u"tradeNo"_s).toString() == tradeNo)
        state.records().remove(paidKind, orderNo);
}

std::optional<QJsonObject> paidTrade(DemoState &state, const QString &orderNo)
{
    return state.records().find(paidKind, orderNo);
}

void keepToReturn(DemoState &state, const QString &orderNo, const QString &service, const QString &tradeNo,
                  qint64 amountFen, const QString &reason)
{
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

QList<QJsonObject> paymentsToReturn(DemoState &state)
{
    return state.records().rows(returnKind);
}

void close(DemoState &state, const QString &orderNo)
{
    if (!isClosed(state, orderNo))
        state.records().add(closedKind, {{u"id"_s, orderNo}});
}

bool isClosed(DemoState &state, const QString &orderNo)
{
    return state.records().find(closedKind, orderNo).has_value();
}

} // namespace PaidTrades
