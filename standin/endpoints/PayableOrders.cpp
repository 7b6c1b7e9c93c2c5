#include "standin/endpoints/PayableOrders.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"

PayableOrders &PayableOrders::of(StandinServer &server)
{
    return server.state().payableOrders();
}

std::optional<PayableOrder> PayableOrders::find(const QString &orderNo) const
{
    const auto order = m_orders.constFind(orderNo);
    if (order == m_orders.cend())
        return std::nullopt;
    return *order;
}

std::optional<PayableOrder> PayableOrders::findByPrepayId(const QString &prepayId) const
{
    const auto orderNo = m_prepayIds.constFind(prepayId);
    if (orderNo == m_prepayIds.cend())
        return std::nullopt;
    return find(*orderNo);
}

void PayableOrders::markPaid(const QString &orderNo)
{
    const auto order = m_orders.find(orderNo);
    if (order == m_orders.end() || m_paid.contains(orderNo))
        return;
    m_paid.insert(orderNo);
    order->amountFen = 0;
    const PayableOrder paid = *order;
    for (const auto &listener : std::as_const(m_listeners))
        listener(paid);
}

void PayableOrders::clear()
{
    m_orders.clear();
    m_paid.clear();
    m_prepayIds.clear();
    m_listeners.clear();
}
