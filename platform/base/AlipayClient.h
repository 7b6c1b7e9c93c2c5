#pragma once

#include "platform/base/PaymentSheetPresenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// The `resultStatus` values the Alipay app reports.
enum AlipayResultStatus : int {
    AlipayResultPaid = 9000,
    // The payment is still being processed: its outcome is not known yet (Alipay's server has
    // not answered). The app keeps its order.
    AlipayResultProcessing = 8000,
    AlipayResultFailed = 4000,
    AlipayResultCancelled = 6001,
};

// Client of the Alipay app. As the Alipay app does, the stand-in takes over the window the
// moment it is handed an order string (its simulated sheet up at once, loading) and has Alipay's
// server (the payment services' server in the stand-in, PayServiceClient) judge it first:
// one it refuses (a signature that fails, an order it cannot pay) closes the sheet unasked and
// fails, with the reason as the result's `memo`, and one it cannot be asked about fails plainly,
// nothing taken. It then asks the user on the sheet, has the server pay, and returns into the
// app through its URL scheme with the result. A payment the server refuses fails with its
// reason as `memo` (a plain failure, which another try may mend, carries none); one the server
// has not answered in time returns AlipayResultProcessing, and returns again with its outcome
// once the server answers. Every result names its order (`outTradeNo`).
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
    // Fails a payment whose sheet cannot rise, ahead of the payment whose sheet is up.
    void failBeforeAnother(const QString &orderString, const QString &scheme, const QString &payId);
    void finish(const QString &orderString, const QString &scheme, const QString &payId, PaymentOutcome outcome);
    void pay(const QString &orderString, const QString &scheme, const QString &payId);
    void returnToApp(const QString &scheme, const QString &outTradeNo, int resultStatus, const QString &memo,
                     const QString &result);

    QList<PendingPayment> m_pending;
    std::optional<PaymentOutcome> m_scripted;
    QStringList m_receivedOrders;
    quint64 m_generation = 0;
};
