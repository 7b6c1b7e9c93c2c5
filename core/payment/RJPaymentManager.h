#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/base/PaymentSheetPresenter.h"
#include "platform/base/WeChatClient.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QJsonObject;

// What is paid, sent as `payType` and written first in the Alipay body.
enum RJPayType : int {
    RJPayTypeWash = 0,
    RJPayTypeSpray = 1,
    RJPayTypeCarDeposit = 2,
};

// The screen that waits for a WeChat Pay result.
class RJPaymentManagerDelegate
{
public:
    virtual ~RJPaymentManagerDelegate() = default;
    virtual void managerDidRecvWechatPaymentResult(bool success);
    // The result with a cancel told apart from a failure, and WeChat's reason for a refusal
    // that no retry mends (empty for any other outcome); by default the one above.
    virtual void managerDidRecvWechatPaymentOutcome(PaymentOutcome outcome, const QString &reason);
};

// The one object through which every paying screen pays an order of the business
// server, by WeChat Pay or Alipay. WeChat results reach the delegate; Alipay
// results reach the callbacks the screen passed.
class RJPaymentManager : public QObject, public WeChatClientDelegate, public RequestHelperOwner<RJPaymentManager>
{
    Q_OBJECT
public:
    static RJPaymentManager *sharedManager();
    // The scheme through which the payment apps return into this one.
    static QString appScheme();

    // Not owned. A delegate that is a QObject is forgotten when it is destroyed;
    // any other must be cleared by its owner.
    RJPaymentManagerDelegate *delegate() const;
    void setDelegate(RJPaymentManagerDelegate *delegate);

    // Asks the server for a prepay order and hands it to WeChat; the result, or
    // any failure on the way, reaches the delegate. An amount that is not above zero is
    // refused at once, as a failure, on either channel.
    void wechatPayWithOrderId(const QString &orderId, const QString &payMoney, RJPayType payType,
                              const QString &mobileNo, int goldNum);
    // The same, with the prepay request sent by `helper`, so that it ends with the helper's owner
    // and no sheet rises for a screen that is gone. A prepay order refused or not had reaches
    // `refused`, with the server's reason (empty when it gave none), never the delegate; the
    // payment's result still reaches the delegate.
    void wechatPayWithOrderId(const QString &orderId, const QString &payMoney, RJPayType payType,
                              const QString &mobileNo, int goldNum, RJBaseHttpRequestHelper *helper,
                              std::function<void(const QString &reason)> refused);
    // Signs the order and hands it to Alipay; exactly one callback runs, on the
    // main loop, unless `context` is gone by then (or was never given). The merchant's key
    // was read and checked once, off the main thread; until that ends the order waits.
    void aliPayWithTradeNo(const QString &tradeNo, const QString &productName, const QString &productDescription,
                           const QString &amount, QObject *context, std::function<void()> success,
                           std::function<void()> failure);
    // The same, with the outcome told apart: paid (9000), cancelled (6001) or failed; a failure
    // comes with Alipay's reason (`memo`) when it gave one, for a refusal that no retry mends.
    void aliPayWithTradeNo(const QString &tradeNo, const QString &productName, const QString &productDescription,
                           const QString &amount, QObject *context,
                           std::function<void(PaymentOutcome outcome, const QString &reason)> done);
    bool isWechatInstalled() const;

    void onResp(const WeChatResponse &response) override;

    // The server client of the prepay requests; it lives as long as the manager.

private:
    RJPaymentManager();
    void tellDelegate(PaymentOutcome outcome, const QString &reason = QString());
    // False when the prepay order in `reply` was refused or could not be handed to WeChat.
    bool sendPrepayOrder(const QJsonObject &reply);

    RJPaymentManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
