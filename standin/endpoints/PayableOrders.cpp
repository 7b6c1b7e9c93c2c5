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

void PayableOrders::markPaid(const QString &orderNo)
{
    const auto order = m_orders.constFind(orderNo);
    if (order == m_orders.cend() || m_paid.contains(orderNo))
        return;
    m_paid.insert(orderNo);
    for (const auto &listener : std::as_const(m_listeners))
        listener(*order);
}

void PayableOrders::clear()
{
    m_orders.clear();
    m_paid.clear();
    m_listeners.clear();
}
