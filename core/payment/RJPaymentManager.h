#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/base/PaymentSheetPresenter.h"
#include "platform/base/WeChatClient.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

class QJsonObject;

// What is paid, sent as `payType` and written first in the Alipay body.
enum RJPayType : int {
    RJPayTypeWash = 0,
    RJPayTypeSpray = 1,
    RJPayTypeCarDeposit = 2,
};

// How a payment ended, as the paying screen needs to know it. Failed: nothing was paid and
// another try may pay. Refused: the server or the payment service will not take this order's
// payment (paid already, closed), and says why. UnderWay: the outcome is not known yet (the
// payment services have not answered yet, and are asked until they do): the order is kept, and
// the final result, when it comes in this run, reaches the same payer.
enum class PaymentResult { Paid, Cancelled, Failed, Refused, UnderWay };

// The screen that waits for a WeChat Pay result.
class RJPaymentManagerDelegate
{
public:
    virtual ~RJPaymentManagerDelegate() = default;
    virtual void managerDidRecvWechatPaymentResult(bool success);
    // The result with its kind told apart, and WeChat's reason for a refusal or a payment under
    // way (empty for any other outcome); by default the one above.
    virtual void managerDidRecvWechatPaymentOutcome(PaymentResult result, const QString &reason);
};

// The one object through which every paying screen pays an order of the business
// server, by WeChat Pay or Alipay. WeChat results reach the delegate; Alipay
// results reach the callbacks the screen passed.
class RJPaymentManager : public QObject, public WeChatClientDelegate, public RequestHelperOwner<RJPaymentManager>
{
    Q_OBJECT
public:
    using PaymentDone = std::function<void(PaymentResult result, const QString &reason)>;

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
    // and no sheet rises for a screen that is gone. Every result of this payment reaches `done`
    // while `helper` lives, never the delegate: a prepay order refused or not had (with the
    // server's reason, empty when it gave none), and WeChat's responses for its prepay order,
    // the final one too when it comes after one that said the payment was under way.
    void wechatPayWithOrderId(const QString &orderId, const QString &payMoney, RJPayType payType,
                              const QString &mobileNo, int goldNum, RJBaseHttpRequestHelper *helper, PaymentDone done);
    // Signs the order and hands it to Alipay; exactly one callback runs, on the
    // main loop, unless `context` is gone by then (or was never given). The merchant's key
    // was read and checked once, off the main thread; until that ends the order waits.
    void aliPayWithTradeNo(const QString &tradeNo, const QString &productName, const QString &productDescription,
                           const QString &amount, QObject *context, std::function<void()> success,
                           std::function<void()> failure);
    // The same, with the result told apart: paid (9000), cancelled (6001), under way (8000) or
    // failed; a failure with Alipay's reason (`memo`) is a refusal that no retry mends. Every
    // result for `tradeNo` reaches `done` while `context` lives, the final one too when it comes
    // after one that said the payment was under way, whichever way it returns.
    void aliPayWithTradeNo(const QString &tradeNo, const QString &productName, const QString &productDescription,
                           const QString &amount, QObject *context, PaymentDone done);
    // A result that the Alipay app returned when no payment waited for one (the final result
    // of a payment that was under way): it goes to the payer of its order (`outTradeNo`).
    void processAlipayResult(const QVariantMap &resultDic);
    bool isWechatInstalled() const;

    // Whether a payment app said the payment of `orderNo` is under way and still owes this run
    // its final result (the payment app asks the services until they answer; nothing of it
    // outlives the run).
    bool awaitsResult(const QString &orderNo) const;

    // WeChat's response: to the payer of its prepay order (each retry's own), and its outcome
    // to the order's confirmation; one that names no prepay order of this run goes nowhere.
    void onResp(const WeChatResponse &response) override;

private:
    // Who waits for the results of one trade: alive while its context is.
    struct Payer
    {
        quint64 id = 0;
        QPointer<QObject> context;
        PaymentDone done;
    };

    RJPaymentManager();
    void tellDelegate(PaymentResult result, const QString &reason = QString());
    // The prepay order in `reply` handed to WeChat: its prepay id; empty when it was refused or
    // could not be handed over.
    QString sendPrepayOrder(const QJsonObject &reply);
    // Hands `result` to whoever waits in `payers` for `key`; nothing when nobody does.
    static void deliver(QHash<QString, Payer> &payers, const QString &key, PaymentResult result, const QString &reason);
    // After its payer heard of it: a result the payment app gave for `orderNo`, kept as awaited
    // while under way, else told to the order's confirmation (a payer that is gone told nobody).
    void orderResult(const QString &orderNo, PaymentResult result, const QString &reason);
    // Hands `result` to `payer`: a final result ends its wait for `key`, one under way keeps it
    // waiting there for the final one.
    static void settle(QHash<QString, Payer> &payers, const QString &key, const Payer &payer, PaymentResult result,
                       const QString &reason);
    void alipayResultArrived(const QVariantMap &resultDic, const QString &tradeNo, const Payer &payer);

    RJPaymentManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QHash<QString, Payer> m_weChatPayers;   // by prepay id
    QHash<QString, Payer> m_alipayPayers;   // by the merchant's order number
    QHash<QString, QString> m_prepayOrders; // prepay id → order number, for every prepay order of this run
    QSet<QString> m_awaiting;               // orders whose payment app owes this run a final result
    quint64 m_lastPayerId = 0;
};
