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
