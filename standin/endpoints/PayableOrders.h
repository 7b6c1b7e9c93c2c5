#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class PayServices;
class StandinServer;
class StateStore;

// An order the stand-in takes payment for, as the stand-in itself priced it.
struct PayableOrder
{
    QString orderNo;
    QString mobileNo;
    int payType = 0;
    qint64 amountFen = 0; // what is left to pay through a payment service, in fen
    int goldNum = 0;      // the coins the order spends
    qint64 paidFen = 0;   // what a payment service paid, once it is paid
};

// The orders of one stand-in server that can be paid, by order number, kept in its demo
// state. The payment area loads the demo ones (data/payableOrders.json) when it registers;
// an area that creates a payable order adds it in its handler. Once attached to a StateStore,
// each change is written through to it.
class PayableOrders
{
public:
    // The server's own: server.state().payableOrders().
    static PayableOrders &of(StandinServer &server);

    // Also registers the order with the payment services, which judge its payments.
    void add(const PayableOrder &order);
    void setServices(PayServices *services) { m_services = services; }
    // What the order pays for, as the merchant names it to the payment services.
    static QString productOf(int payType);
    std::optional<PayableOrder> find(const QString &orderNo) const;
    bool isPaid(const QString &orderNo) const { return m_paid.contains(orderNo); }
    // The order `orderNo` is paid: nothing is left to pay, and the area that made it hears
    // of it, once. The payment area calls it on a payment service's notice.
    void markPaid(const QString &orderNo);
    // A WeChat prepay order handed out for `orderNo`, and the order a prepay id belongs to.
    void addPrepayId(const QString &prepayId, const QString &orderNo);
    std::optional<PayableOrder> findByPrepayId(const QString &prepayId) const;
    // An area that must know when its orders are paid (coins, order states) listens here.
    void onPaid(std::function<void(const PayableOrder &order)> listener) { m_listeners.append(std::move(listener)); }
    void clear();

    void save(StateStore &store) const;
    // The orders of the store; the listeners stay.
    void load(StateStore &store);
    void attach(StateStore *store) { m_store = store; }

private:
    void write(const PayableOrder &order) const;

    QHash<QString, PayableOrder> m_orders;
    QSet<QString> m_paid;
    QHash<QString, QString> m_prepayIds; // prepay id → order number
    QList<std::function<void(const PayableOrder &order)>> m_listeners;
    StateStore *m_store = nullptr;
    PayServices *m_services = nullptr;
};
