#include "standin/endpoints/CoinHolds.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/PaidTrades.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

constexpr int unpaid = -1;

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

void closeLapsed(StandinServer &server, const QString &mobileNo)
{
    DemoState &state = server.state();
    DemoRecords &records = state.records();
    const qint64 at = now();
    for (const QString &kind : {OrderKinds::washOrder, OrderKinds::sprayOrder}) {
        const QString stateKey = (kind == OrderKinds::washOrder ? u"wash"_s : u"spray"_s) + u"OrderType"_s;
        for (QJsonObject order : records.rowsWhere(kind, u"mobileNo"_s, mobileNo)) {
            const QJsonValue until = order.value(holdUntilKey);
            if (order.value(stateKey).toInt() != unpaid || !until.isDouble() || until.toInteger() > at)
                continue;
            const QString id = order.value(u"id"_s).toString();
            // An order the coins paid in full is paid, never held.
            if (state.payableOrders().isPaid(id))
                continue;
            state.members().releaseCoins(mobileNo, order.value(u"goldNum"_s).toInteger());
            PaidTrades::close(state, id);
            records.remove(kind, id);
            order.insert(u"kind"_s, kind);
            records.add(closedKind, order);
            server.say(u"velmora-standin: closed unpaid order %1; its coins are free again"_s.arg(id));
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
