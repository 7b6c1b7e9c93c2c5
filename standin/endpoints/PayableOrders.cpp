#include "standin/endpoints/PayableOrders.h"

#include "standin/StandinServer.h"

PayableOrders &PayableOrders::of(StandinServer &server)
{
    auto *orders = server.findChild<PayableOrders *>(QString(), Qt::FindDirectChildrenOnly);
    if (!orders)
        orders = new PayableOrders(&server);
    return *orders;
}

std::optional<PayableOrder> PayableOrders::find(const QString &orderNo) const
{
    const auto order = m_orders.constFind(orderNo);
    if (order == m_orders.cend())
        return std::nullopt;
    return *order;
}
