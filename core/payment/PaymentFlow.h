#pragma once

#include "core/payment/RJPaymentManager.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

class RJBaseHttpRequestHelper;

// What one payment pays, as the server's order knows it.
struct PaymentOrder
{
    RJPayType payType = RJPayTypeWash;
    QString orderId;            // the trade number
    QString amount;             // yuan, as the screen writes it
    int coins = 0;              // virtual coins spent on it (WeChat's `goldNum`)
    QString productName;        // Alipay's subject, and what the user is told was paid for
    QString productDescription; // Alipay's body, "<payType>|<coins>" by the screens' habit
    QString mobileNo;           // the paying user, for WeChat's prepay order
    QString service;            // what made the order ("createWashCarOrder"), when a screen makes such orders
    QJsonObject choices;        // the body that made it
};

// One screen's payments, by Alipay or WeChat Pay. Made as the paying screen's child: with the
// screen it goes, so no late result reaches a deleted screen. No sheet rises for a screen that
// is gone: whatever is asked before a payment app takes over (the business's WeChat prepay
// order, the merchant key's check for Alipay, the order's pay state) ends with abandon(), called
// the moment the screen leaves its stack, and with the flow; once handed a payment, the payment
// app's sheet covers the window at once (loading until the payment services have told it the
// payment), so the screen cannot be left beneath it. It keeps the order it pays, so a retry
// pays the same order instead of making a new one. One payment at a time: from pay() until its
// outcome is reported, another pay() or retry() hands nothing to a payment app.
//
// A payment whose outcome is not known yet (underWay()) ends that turn, its order kept, and is
// remembered beyond the screen (PaymentConfirmations). A flow may pay several orders (a list's
// rows): each outcome is its own order's. That of the order paid last comes as paid(),
// cancelled() or failed() when no other payment of the flow runs; any other as orderSettled(),
// which never ends the payment under way. Paying an order being confirmed asks the server where
// it stands first (`orderPayState`), and hands it to a payment app only once it is known unpaid
// and not being paid by this run. Only the pay state's answer ends its confirming: any failure
// of that question (a busy server, a refusal, a reply that is none, no reply) keeps the order
// being confirmed (underWay()), and the next tap asks again.
//
//     auto *flow = new PaymentFlow(this);
//     connect(flow, &PaymentFlow::paid, this, [this] { ... });
//     flow->pay(order, PaymentFlow::Channel::WeChat);
class PaymentFlow : public QObject
{
    Q_OBJECT
public:
    enum class Channel { Alipay, WeChat };

    explicit PaymentFlow(QObject *screen);

    // False, and nothing done, while a payment is under way or once abandoned.
    bool pay(const PaymentOrder &order, Channel channel);
    // The paying screen is gone (off its navigation stack, deleted a moment later): what is still
    // asked before a payment app takes over (the business's prepay order, the merchant key's
    // check, the order's pay state) ends here, and nothing more is paid. What a payment app was
    // handed goes on, its outcome told as that of a screen that is gone.
    void abandon();
    // Pays the last order again, by `channel`; nothing when none was paid yet.
    bool retry(Channel channel);
    // From pay() until paid(), cancelled(), failed() or underWay() is emitted.
    bool isPaying() const { return m_paying; }
    // A payment of this flow said to be under way, whose final result has not come yet.
    bool isConfirming() const { return !m_confirming.isEmpty(); }
    const std::optional<PaymentOrder> &order() const { return m_order; }
    // Why the last payment was refused, by the server's prepay order or by the payment service
    // (paid already, closed): what no retry of it mends. Empty for any other outcome.
    QString refusal() const { return m_refusal; }
    // What the payment services said of a payment under way; empty when they gave no words.
    QString underWayReason() const { return m_underWayReason; }
    std::optional<Channel> channel() const { return m_channel; }

signals:
    void paid();
    void cancelled();
    void failed();
    // Neither paid nor refused yet: the final result comes later, as paid() or failed().
    void underWay();
    // The final outcome of another order this flow paid, whose result came late.
    void orderSettled(const PaymentOrder &order, PaymentResult result, const QString &reason);

private:
    void start(const PaymentOrder &order, Channel channel);
    // Asks the server where `order`, being confirmed, stands before anything is handed to a
    // payment app; only its pay state (0, 1, 2) decides.
    void askState(const PaymentOrder &order, Channel channel);
    // A result of the payment of `orderId`: taken while that payment is under way or awaited.
    void resultArrived(const QString &orderId, PaymentResult result, const QString &reason, bool toldElsewhere = false);

    RJBaseHttpRequestHelper *m_helper;
    QString m_refusal;
    QString m_underWayReason;
    QHash<QString, PaymentOrder> m_confirming; // orders whose payment is under way, their final result awaited
    std::optional<PaymentOrder> m_order;
    std::optional<Channel> m_channel;
    bool m_paying = false;
    bool m_abandoned = false;
};
