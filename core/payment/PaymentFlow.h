#pragma once

#include "core/payment/RJPaymentManager.h"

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
    // From pay() until paid(), cancelled() or failed() is emitted.
    bool isPaying() const { return m_paying; }
    const std::optional<PaymentOrder> &order() const { return m_order; }
    // Why the last payment was refused, by the server's prepay order or by the payment service
    // (paid already, closed, another payment under way): what no retry of it mends. Empty for
    // any other outcome, which the screen words itself.
    QString refusal() const { return m_refusal; }
    std::optional<Channel> channel() const { return m_channel; }

signals:
    void paid();
    void cancelled();
    void failed();

private:
    void managerDidRecvWechatPaymentOutcome(PaymentOutcome outcome, const QString &reason) override;
    void report(PaymentOutcome outcome, const QString &reason = QString());

    RJBaseHttpRequestHelper *m_helper;
    QString m_refusal;
    std::optional<PaymentOrder> m_order;
    std::optional<Channel> m_channel;
    bool m_paying = false;
};
