/*
 * Holds a server's payable orders in memory by number, with the set of paid ones and the map from
 * prepay ids to orders, and writes each change through to an attached StateStore's payable and
 * prepay tables. markPaid moves what is left to pay into paidFen and tells the listeners, once per
 * order. save writes everything to a given store and load replaces the memory from one, keeping
 * the listeners; clear drops the listeners too.
 */
#include "standin/endpoints/PayableOrders.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/StateStore.h"
#include "standin/payservice/PayServices.h"

using namespace Qt::StringLiterals;

namespace {

void writeOrder(StateStore &store, const PayableOrder &order, bool paid)
{
    // The paid flag is stored as 1 or 0 beside the order's own fields.
    store.run(
        QStringLiteral("INSERT OR REPLACE INTO payable(orderNo, mobileNo, payType, amountFen, goldNum, paid, "
                       "paidFen) VALUES(?, ?, ?, ?, ?, ?, ?)"),
        {order.orderNo, order.mobileNo, order.payType, order.amountFen, order.goldNum, paid ? 1 : 0, order.paidFen});
}

void writePrepayId(StateStore &store, const QString &prepayId, const QString &orderNo)
{
    store.run(QStringLiteral("INSERT OR REPLACE INTO prepay(prepayId, orderNo) VALUES(?, ?)"), {prepayId, orderNo});
}

} // namespace

PayableOrders &PayableOrders::of(StandinServer &server)
{
    return server.state().payableOrders();
}

void PayableOrders::add(const PayableOrder &order)
{
    // Adding an order number again replaces the order but leaves it in the paid set if it was
    // paid.
    m_orders.insert(order.orderNo, order);
    write(order);
    // Orders with nothing to pay through a service, such as ones paid in coins alone, are not
    // registered with the services.
    if (m_services && order.amountFen > 0)
        m_services->registerMerchantOrder(order.orderNo, order.amountFen, productOf(order.payType));
}

QString PayableOrders::productOf(int payType)
{
    // Pay types 0 to 2 have their own product names; any other falls back to a general one.
    switch (payType) {
    case 0:
        return u"洗车"_s;
    case 1:
        return u"钣喷"_s;
    case 2:
        return u"买车订金"_s;
    }
    return u"订单支付"_s;
}

void PayableOrders::write(const PayableOrder &order) const
{
    if (m_store)
        writeOrder(*m_store, order, m_paid.contains(order.orderNo));
}

std::optional<PayableOrder> PayableOrders::find(const QString &orderNo) const
{
    const auto order = m_orders.constFind(orderNo);
    if (order == m_orders.cend())
        return std::nullopt;
    return *order;
}

void PayableOrders::addPrepayId(const QString &prepayId, const QString &orderNo)
{
    // A prepay id added again points to the latest order.
    m_prepayIds.insert(prepayId, orderNo);
    if (m_store)
        writePrepayId(*m_store, prepayId, orderNo);
}

std::optional<PayableOrder> PayableOrders::findByPrepayId(const QString &prepayId) const
{
    const auto orderNo = m_prepayIds.constFind(prepayId);
    if (orderNo == m_prepayIds.cend())
        return std::nullopt;
    // A prepay id whose order is not held also gives nothing.
    return find(*orderNo);
}

void PayableOrders::markPaid(const QString &orderNo)
{
    const auto order = m_orders.find(orderNo);
    // An unknown or already paid order changes nothing and no listener hears of it.
    if (order == m_orders.end() || m_paid.contains(orderNo))
        return;
    m_paid.insert(orderNo);
    // An order due 5000 fen ends with paidFen 5000 and amountFen 0.
    order->paidFen = order->amountFen;
    order->amountFen = 0;
    // The listeners get a copy, taken before any of them runs.
    const PayableOrder paid = *order;
    write(paid);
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

void PayableOrders::save(StateStore &store) const
{
    // Writes to the store given, whether or not one is attached.
    for (const PayableOrder &order : m_orders)
        writeOrder(store, order, m_paid.contains(order.orderNo));
    for (auto prepay = m_prepayIds.cbegin(); prepay != m_prepayIds.cend(); ++prepay)
        writePrepayId(store, prepay.key(), *prepay);
}

void PayableOrders::load(StateStore &store)
{
    m_orders.clear();
    m_paid.clear();
    m_prepayIds.clear();
    QSqlQuery orders = store.select(
        QStringLiteral("SELECT orderNo, mobileNo, payType, amountFen, goldNum, paid, paidFen FROM payable"));
    while (orders.next()) {
        // Columns 0 to 4 and 6 fill the order in its field order; column 5, the paid flag, goes to
        // m_paid.
        const PayableOrder order{orders.value(0).toString(), orders.value(1).toString(),
                                 orders.value(2).toInt(),    orders.value(3).toLongLong(),
                                 orders.value(4).toInt(),    orders.value(6).toLongLong()};
        m_orders.insert(order.orderNo, order);
        if (orders.value(5).toInt() != 0)
            m_paid.insert(order.orderNo);
    }
    QSqlQuery prepay = store.select(QStringLiteral("SELECT prepayId, orderNo FROM prepay"));
    while (prepay.next())
        m_prepayIds.insert(prepay.value(0).toString(), prepay.value(1).toString());
}
