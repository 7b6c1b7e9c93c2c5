#include "standin/endpoints/CoinHolds.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/PaidTrades.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

constexpr int unpaid = -1;
// The index of the unpaid orders whose coins a member's hold keeps, by `mobileNo`.
const QString heldIndex = u"coinHold"_s;

QString stateKeyOf(const QString &kind)
{
    return (kind == OrderKinds::washOrder ? u"wash"_s : u"spray"_s) + u"OrderType"_s;
}

std::chrono::milliseconds &holdTimeSetting()
{
    static std::chrono::milliseconds time = std::chrono::minutes(30);
    return time;
}

std::function<qint64()> &clockSetting()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

namespace CoinHolds {

std::chrono::milliseconds holdTime()
{
    return holdTimeSetting();
}

void setHoldTime(std::chrono::milliseconds time)
{
    holdTimeSetting() = time;
}

qint64 now()
{
    return clockSetting() ? clockSetting()() : QDateTime::currentMSecsSinceEpoch();
}

void setClock(std::function<qint64()> clock)
{
    clockSetting() = std::move(clock);
}

qint64 holdUntil()
{
    return now() + holdTime().count();
}

void indexHolds(StandinServer &server)
{
    for (const QString &kind : {OrderKinds::washOrder, OrderKinds::sprayOrder}) {
        server.state().records().addIndex(kind, heldIndex, [stateKey = stateKeyOf(kind)](const QJsonObject &order) {
            return order.value(stateKey).toInt() == unpaid && order.value(holdUntilKey).isDouble()
                ? order.value(u"mobileNo"_s).toString()
                : QString();
        });
    }
}

void closeLapsed(StandinServer &server, const QString &mobileNo)
{
    if (mobileNo.isEmpty())
        return;
    DemoState &state = server.state();
    DemoRecords &records = state.records();
    const qint64 at = now();
    for (const QString &kind : {OrderKinds::washOrder, OrderKinds::sprayOrder}) {
        // Oldest first: holds are made in the order they end (one hold time, one clock), so the
        // first that still holds ends the walk, however many orders the member has.
        qint64 skipped = 0;
        for (;;) {
            const qint64 oldest = records.countWhere(kind, heldIndex, mobileNo) - 1 - skipped;
            const QList<QJsonObject> found = records.newestWhere(kind, heldIndex, mobileNo, oldest, 1);
            if (found.isEmpty() || found.first().value(holdUntilKey).toInteger() > at)
                break;
            QJsonObject order = found.first();
            const QString id = order.value(u"id"_s).toString();
            // An order the coins paid in full is paid, never held. The payment services are asked
            // first: money they took pays the order (its notice may not have come), and they
            // refuse to close an order once they took a payment for it.
            if (!state.payableOrders().isPaid(id))
                PaidTrades::applyServicePayments(server, id);
            if (state.payableOrders().isPaid(id) || !state.payServices().closeOrder(id)) {
                // Paid now, it left the holding orders; one that stays there is passed over.
                const QList<QJsonObject> still = records.newestWhere(kind, heldIndex, mobileNo, oldest, 1);
                if (!still.isEmpty() && still.first().value(u"id"_s).toString() == id)
                    ++skipped;
                continue;
            }
            state.members().releaseCoins(mobileNo, order.value(u"goldNum"_s).toInteger());
            PaidTrades::close(state, id);
            records.remove(kind, id);
            order.insert(u"kind"_s, kind);
            records.add(closedKind, order);
            server.sayWhenKept(u"velmora-standin: closed unpaid order %1; its coins are free again"_s.arg(id));
        }
    }
}

void closeIfLapsed(StandinServer &server, const QString &orderNo)
{
    if (const std::optional<PayableOrder> order = server.state().payableOrders().find(orderNo))
        closeLapsed(server, order->mobileNo);
}

qint64 spendable(StandinServer &server, const QString &mobileNo)
{
    closeLapsed(server, mobileNo);
    const DemoMembers &members = server.state().members();
    return qMax<qint64>(0, members.coins(mobileNo) - members.heldCoins(mobileNo));
}

} // namespace CoinHolds
