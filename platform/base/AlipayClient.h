#pragma once

#include "platform/base/PaymentSheetPresenter.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// The `resultStatus` values the Alipay app reports.
enum AlipayResultStatus : int {
    AlipayResultPaid = 9000,
    // The payment is still being processed: its outcome is not known yet (another payment of
    // the order is under way, or the trade record has not answered). The app keeps its order.
    AlipayResultProcessing = 8000,
    AlipayResultFailed = 4000,
    AlipayResultCancelled = 6001,
};

// Client of the Alipay app. The stand-in checks the order string's signature
// with the merchant's public key, asks the user on a simulated sheet, and
// returns into the app through its URL scheme with the result, as the Alipay
// app does. A paid order is also told to the order string's notify_url, as
// Alipay's server tells the merchant's, signed with Alipay's own private key (the file
// `alipay/alipayPrivateKeyFile` names). The notice is kept before the money is taken: when it
// cannot be kept the payment fails, as a plain failure. An order whose trade is paid already
// (PaidTradeRecord) is not paid again: the payment fails, with the record's reason as the result's
// `memo` (a plain failure, which another try may mend, carries none); one refused while another
// payment of the order is under way, or whose claim is not answered in time, returns
// AlipayResultProcessing, and the latter returns again with its outcome once the record answers.
// Every result names its order (`outTradeNo`).
class AlipayClient : public QObject
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const QVariantMap &resultDic)>;

    static AlipayClient &shared();
    // The source application named when the Alipay app opens ours.
    static QString sourceApplication();

    // Pays a signed order string. The app is reopened through `scheme`; once it
    // hands that URL to processOrderWithPaymentResult, `callback` runs, unless
    // `context` is gone by then.
    void payOrder(const QString &orderString, const QString &scheme, QObject *context, CompletionBlock callback);
    // A URL by which the Alipay app returned: its result goes to the oldest
    // waiting payment of its order, or to `standbyCallback` when none waits.
    void processOrderWithPaymentResult(const QUrl &url, const CompletionBlock &standbyCallback);

    // Stand-in: the merchant's public key (PEM) that signatures are checked
    // with; by default the file named by `alipay/publicKeyFile` in the services settings.
    void setMerchantPublicKey(const QByteArray &pem) { m_publicKey = pem; }
    // Stand-in: every payment ends so without a sheet; nothing shows the sheet.
    void setScriptedOutcome(std::optional<PaymentOutcome> outcome) { m_scripted = outcome; }
    // Stand-in: every order string handed to payOrder, in order.
    QStringList receivedOrders() const { return m_receivedOrders; }
    void reset();

signals:
    // Stand-in: an order string was handed to payOrder, before the Alipay app does anything with it.
    void orderReceived(const QString &orderString);

private:
    struct PendingPayment
    {
        QPointer<QObject> context;
        CompletionBlock callback;
        QString outTradeNo;
    };
    QByteArray merchantPublicKey() const;
    bool hasValidSignature(const QString &orderString) const;
    void finish(const QString &orderString, const QString &scheme, PaymentOutcome outcome);
    void pay(const QString &orderString, const QString &scheme);
    std::optional<QString> keepNotice(const QString &orderString, const QString &tradeNo, const QUrl &record,
                                      const QJsonObject &trade);
    void returnToApp(const QString &scheme, const QString &outTradeNo, int resultStatus, const QString &memo,
                     const QString &result);

    QList<PendingPayment> m_pending;
    std::optional<QByteArray> m_publicKey;
    std::optional<PaymentOutcome> m_scripted;
    QStringList m_receivedOrders;
};
