/*
 * Simulates the WeChat app's payment flow. sendReq shows a loading sheet, unless an outcome is
 * scripted, and asks the pay service for the prepay order. finish then has the server pay, or
 * reports a cancel or a failure. Every path ends in returnToApp, which posts a pay URL to the
 * application, and handleOpenURL turns that URL into a response for a delegate. reset raises a
 * generation so that replies to earlier requests are dropped.
 */
#include "platform/base/WeChatClient.h"

#include "platform/base/Application.h"
#include "platform/base/Dispatch.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/ServiceCallLog.h"

#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {
const QColor weChatGreen(0x07, 0xc1, 0x60);
} // namespace

WeChatClient &WeChatClient::shared()
{
    static WeChatClient client;
    return client;
}

QString WeChatClient::sourceApplication()
{
    return u"com.tencent.xin"_s;
}

bool WeChatClient::registerApp(const QString &appId, const QString &description)
{
    m_appId = appId;
    m_description = description;
    ServiceCallLog::shared().record(QStringLiteral("wechat.registerApp %1").arg(description));
    return true;
}

bool WeChatClient::sendReq(const WeChatPayRequest &request)
{
    ServiceCallLog::shared().record(u"wechat.sendReq pay prepayId="_s + request.prepayId);
    // Every attempt is logged, even one refused here. Only accepted requests are kept in
    // sentRequests.
    if (!m_installed || m_appId.isEmpty())
        return false;
    m_sentRequests.append(request);
    // One payment a sheet: asked again, the same payId is paid at most once.
    const QString payId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The WeChat app takes over the window at once, loading until its server tells it the payment.
    std::shared_ptr<PaymentSheetPresenter::Sheet> sheet;
    // With a scripted outcome no sheet is made, so sheet stays null and the reply below goes
    // straight to finish.
    if (!m_scripted) {
        sheet = PaymentSheetPresenter::presentLoading(
            {u"微信支付"_s, QString(), QString(), weChatGreen},
            [this, request, payId](PaymentOutcome outcome) { finish(request, payId, outcome); });
        // When no sheet can be shown, the payment fails with WXErrCodeCommon. sendReq still
        // returns true.
        if (!sheet) {
            returnToApp(request.prepayId, WXErrCodeCommon);
            return true;
        }
    }
    // The sheet shows what WeChat's server holds for the prepay id, never what the app says.
    PayServiceClient::shared().ask(
        u"/payservice/prepayOrder"_s, {{u"prepayId"_s, request.prepayId}}, this,
        [this, request, payId, sheet, scripted = m_scripted,
         generation = m_generation](const PayServiceClient::Reply &reply) {
            // A stand-in started over shows no sheet of a payment handed to it before.
            if (generation != m_generation) {
                if (sheet)
                    sheet->close();
                return;
            }
            const QString amount = reply.data.value(u"amount"_s).toString();
            if (reply.kind != PayServiceClient::Reply::Kind::Answered || !reply.succeeded || amount.isEmpty()) {
                qWarning("wechat: the prepay order cannot be had from the payment services; nothing paid");
                // The failure is returned when there is no sheet or when close returns true. When
                // close returns false, nothing is returned from here.
                if (!sheet || sheet->close())
                    returnToApp(request.prepayId, WXErrCodeCommon);
                return;
            }
            if (scripted) {
                finish(request, payId, *scripted);
                return;
            }
            sheet->fill({u"微信支付"_s, reply.data.value(u"body"_s).toString(), amount, weChatGreen});
        });
    return true;
}

void WeChatClient::finish(const WeChatPayRequest &request, const QString &payId, PaymentOutcome outcome)
{
    // Only Paid reaches the pay service. Cancelled gives WXErrCodeUserCancel and Failed gives
    // WXErrCodeCommon.
    switch (outcome) {
    case PaymentOutcome::Paid:
        pay(request, payId);
        return;
    case PaymentOutcome::Cancelled:
        returnToApp(request.prepayId, WXErrCodeUserCancel);
        return;
    case PaymentOutcome::Failed:
        returnToApp(request.prepayId, WXErrCodeCommon);
        return;
    }
}

void WeChatClient::pay(const WeChatPayRequest &request, const QString &payId)
{
    const QString prepayId = request.prepayId;
    // The first callback returns success, or the refusal with the server's info as errStr. The
    // second returns WXErrCodeProcessing, and the prepayId in both lets a later answer find its
    // order.
    PayServiceClient::shared().pay(
        {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}, {u"payId"_s, payId}},
        [this, prepayId](const PayServiceClient::Reply &reply) {
            if (reply.succeeded) {
                returnToApp(prepayId, WXSuccess);
                return;
            }
            ServiceCallLog::shared().record(u"wechat.refused "_s + reply.info);
            returnToApp(prepayId, WXErrCodeCommon, reply.info);
        },
        [this, prepayId] { returnToApp(prepayId, WXErrCodeProcessing, u"支付结果确认中"_s); });
}

void WeChatClient::returnToApp(const QString &prepayId, int code, const QString &errStr)
{
    ServiceCallLog::shared().record(u"wechat.result %1"_s.arg(code));
    QUrl url;
    url.setScheme(m_appId);
    url.setHost(u"pay"_s);
    url.setPath(u"/"_s);
    QUrlQuery query;
    query.addQueryItem(u"returnKey"_s, QString());
    query.addQueryItem(u"ret"_s, QString::number(code));
    if (!errStr.isEmpty())
        query.addQueryItem(u"errStr"_s, QString::fromLatin1(QUrl::toPercentEncoding(errStr)));
    // So that an outcome that comes after a first "being confirmed" finds its order.
    query.addQueryItem(u"prepayId"_s, QString::fromLatin1(QUrl::toPercentEncoding(prepayId)));
    url.setQuery(query);
    // The WeChat app hands control back to ours a moment later, through the application object.
    Dispatch::async(this, [url] { Application::sharedApplication()->handleOpenURL(url, sourceApplication()); });
}

bool WeChatClient::handleOpenURL(const QUrl &url, WeChatClientDelegate *delegate)
{
    // Only a scheme equal to the registered app id, ignoring case, is taken, and pay URLs are
    // handled here.
    if (m_appId.isEmpty() || url.scheme().compare(m_appId, Qt::CaseInsensitive) != 0)
        return false;
    ServiceCallLog::shared().record(u"wechat.handleOpenURL "_s + url.host());
    const QUrlQuery query(url);
    WeChatResponse response;
    response.type = url.host() == u"pay" ? WeChatResponseType::Payment : WeChatResponseType::Other;
    bool numeric = false;
    const int code = query.queryItemValue(u"ret"_s).toInt(&numeric);
    // A missing or non-numeric ret reads as WXErrCodeCommon: ret=abc gives -1, while ret=0 gives
    // WXSuccess.
    response.errCode = numeric ? code : WXErrCodeCommon;
    response.returnKey = query.queryItemValue(u"returnKey"_s, QUrl::FullyDecoded);
    response.errStr = query.queryItemValue(u"errStr"_s, QUrl::FullyDecoded);
    response.prepayId = query.queryItemValue(u"prepayId"_s, QUrl::FullyDecoded);
    // The URL counts as handled even with no delegate.
    if (delegate)
        delegate->onResp(response);
    return true;
}

void WeChatClient::reset()
{
    // After this, replies to requests sent before the reset close their sheet and stop. The
    // installed flag and the scripted outcome return to their defaults.
    ++m_generation;
    m_installed = true;
    m_scripted.reset();
    m_sentRequests.clear();
}
