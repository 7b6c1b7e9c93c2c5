#pragma once

#include "platform/base/PaymentSheetPresenter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// A payment request for the WeChat app, made from the merchant's prepay order.
struct WeChatPayRequest
{
    QString partnerId;
    QString prepayId;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString package;
    QString sign;
    // The amount in yuan and what is paid for, as the merchant's prepay order says. The sheet
    // shows what WeChat's server holds for the prepay id instead, as the WeChat app does.
    QString amount;
    QString body;
};

// The error codes of WeChat's responses.
enum WeChatErrorCode : int {
    WXSuccess = 0,
    WXErrCodeCommon = -1,
    WXErrCodeUserCancel = -2,
    // The stand-in's own: the payment's outcome is not known yet (WeChat's server has not
    // answered). WeChat's answer arrives later.
    WXErrCodeProcessing = -100,
};

enum class WeChatResponseType { Payment, Other };

// What the WeChat app reports when it returns into the app.
struct WeChatResponse
{
    WeChatResponseType type = WeChatResponseType::Other;
    int errCode = WXSuccess;
    // Why a payment was refused, as WeChat words it; empty for a plain failure or a cancel.
    QString errStr;
    QString returnKey;
    // The prepay order the response is about, so that an answer that comes late finds its order.
    QString prepayId;
};

class WeChatClientDelegate
{
public:
    virtual ~WeChatClientDelegate() = default;
    virtual void onResp(const WeChatResponse &response) = 0;
};

// Client of the WeChat app. The stand-in keeps the registration and, as the WeChat app does,
// takes over the window the moment it is handed a payment (its simulated sheet up at once,
// loading), learns the prepay order's amount and body from WeChat's server (the payment
// services' server in the stand-in, PayServiceClient), asks the user on the sheet, has the
// server pay, and returns into the app through the app id's URL scheme with the result. A
// prepay order the server cannot tell of closes the sheet unasked and fails, nothing taken. A payment the
// server refuses (paid already, closed) fails with its reason as the response's `errStr`; one
// the server has not answered in time returns WXErrCodeProcessing, and returns again with its
// outcome once the server answers. Every payment response's URL names its prepay id.
class WeChatClient : public QObject
{
    Q_OBJECT
public:
    static WeChatClient &shared();
    // The source application named when the WeChat app opens ours.
    static QString sourceApplication();

    bool registerApp(const QString &appId, const QString &description);
    QString appId() const { return m_appId; }
    QString appDescription() const { return m_description; }

    bool isWXAppInstalled() const { return m_installed; }
    // Hands a payment to the WeChat app; false when the app is missing or ours is not registered.
    bool sendReq(const WeChatPayRequest &request);
    // A URL by which the WeChat app returned: its response goes to `delegate`.
    // False when the URL is not WeChat's.
    bool handleOpenURL(const QUrl &url, WeChatClientDelegate *delegate);

    // Stand-in: whether the WeChat app is on this device.
    void setAppInstalled(bool installed) { m_installed = installed; }
    // Stand-in: every payment ends so without a sheet; nothing shows the sheet.
    void setScriptedOutcome(std::optional<PaymentOutcome> outcome) { m_scripted = outcome; }
    // Stand-in: every payment request sent, in order.
    QList<WeChatPayRequest> sentRequests() const { return m_sentRequests; }
    void reset();

private:
    void finish(const WeChatPayRequest &request, const QString &payId, PaymentOutcome outcome);
    void pay(const WeChatPayRequest &request, const QString &payId);
    void returnToApp(const QString &prepayId, int code, const QString &errStr = QString());

    QString m_appId;
    QString m_description;
    bool m_installed = true;
    std::optional<PaymentOutcome> m_scripted;
    QList<WeChatPayRequest> m_sentRequests;
    quint64 m_generation = 0;
};
