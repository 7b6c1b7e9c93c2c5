#pragma once

#include "core/payment/RJPaymentManager.h"

#include <QObject>
#include <QSet>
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
    QString productName;        // Alipay's subject
    QString productDescription; // Alipay's body, "<payType>|<coins>" by the screens' habit
    QString mobileNo;           // the paying user, for WeChat's prepay order
};

// One payment of a screen, by Alipay or WeChat Pay. Made as the paying screen's child:
// while it lives it is the payment manager's delegate for the WeChat payments it starts,
// and with the screen it goes, so no late result reaches a deleted screen, and a prepay
// order still on its way is dropped, so no sheet rises for a screen that is gone. It keeps the
// order it pays, so a retry pays the same order instead of making a new one. One payment
// at a time: from pay() until its outcome is reported, another pay() or retry() hands
// nothing to a payment app, so a repeated tap can never pay twice or stack a second sheet.
// A payment whose outcome is not known yet (underWay()) ends that turn, the order kept: its
// final result, when the payment app brings it, is reported as any other, and meanwhile the
// same order may be paid again (the payment services then say it is still under way).
//
//     auto *flow = new PaymentFlow(this);
//     connect(flow, &PaymentFlow::paid, this, [this] { ... });
//     flow->pay(order, PaymentFlow::Channel::WeChat);
class PaymentFlow : public QObject, public RJPaymentManagerDelegate
{
    Q_OBJECT
public:
    enum class Channel { Alipay, WeChat };

    explicit PaymentFlow(QObject *screen);
    ~PaymentFlow() override;

    // False, and nothing done, while a payment is under way.
    bool pay(const PaymentOrder &order, Channel channel);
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

private:
    void managerDidRecvWechatPaymentOutcome(PaymentResult result, const QString &reason) override;
    // A result of the payment of `orderId`: taken while that payment is under way or awaited.
    void resultArrived(const QString &orderId, PaymentResult result, const QString &reason);
    void report(const QString &orderId, PaymentResult result, const QString &reason);

    RJBaseHttpRequestHelper *m_helper;
    QString m_refusal;
    QString m_underWayReason;
    QSet<QString> m_confirming; // orders whose payment is under way, their final result awaited
    std::optional<PaymentOrder> m_order;
    std::optional<Channel> m_channel;
    bool m_paying = false;
};
