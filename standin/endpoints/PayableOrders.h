#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class StandinServer;

// An order the stand-in takes payment for, as the stand-in itself priced it.
struct PayableOrder
{
    QString orderNo;
    QString mobileNo;
    int payType = 0;
    qint64 amountFen = 0; // what is left to pay through a payment service, in fen
    int goldNum = 0;      // the coins the order spends
};

// The orders of one stand-in server that can be paid, by order number. The payment
// area loads the demo ones (data/payableOrders.json) when it registers, which starts
// them over; an area that creates a payable order adds it in its handler.
class PayableOrders : public QObject
{
    Q_OBJECT
public:
    static PayableOrders &of(StandinServer &server);

    void add(const PayableOrder &order) { m_orders.insert(order.orderNo, order); }
    std::optional<PayableOrder> find(const QString &orderNo) const;
    void clear() { m_orders.clear(); }

private:
    using QObject::QObject;
    QHash<QString, PayableOrder> m_orders;
};
