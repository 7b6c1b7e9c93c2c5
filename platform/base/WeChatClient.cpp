#include "platform/base/WeChatClient.h"

#include "platform/base/Application.h"
#include "platform/base/Dispatch.h"
#include "platform/base/ServiceCallLog.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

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
    if (!m_installed || m_appId.isEmpty())
        return false;
    m_sentRequests.append(request);
    if (m_scripted) {
        returnToApp(*m_scripted);
        return true;
    }
    const PaymentSheetRequest sheet{u"微信支付"_s, u"预支付单 "_s + request.prepayId, request.amount};
    if (!PaymentSheetPresenter::present(sheet, [this](PaymentOutcome outcome) { returnToApp(outcome); }))
        returnToApp(PaymentOutcome::Failed);
    return true;
}

void WeChatClient::returnToApp(PaymentOutcome outcome)
{
    int code = WXSuccess;
    switch (outcome) {
    case PaymentOutcome::Paid:
        code = WXSuccess;
        break;
    case PaymentOutcome::Cancelled:
        code = WXErrCodeUserCancel;
        break;
    case PaymentOutcome::Failed:
        code = WXErrCodeCommon;
        break;
    }
    ServiceCallLog::shared().record(u"wechat.result %1"_s.arg(code));
    QUrl url;
    url.setScheme(m_appId);
    url.setHost(u"pay"_s);
    url.setPath(u"/"_s);
    url.setQuery(u"returnKey=&ret=%1"_s.arg(code));
    // The WeChat app hands control back to ours a moment later, through the application object.
    Dispatch::async(this, [url] { Application::sharedApplication()->handleOpenURL(url, sourceApplication()); });
}

bool WeChatClient::handleOpenURL(const QUrl &url, WeChatClientDelegate *delegate)
{
    if (m_appId.isEmpty() || url.scheme().compare(m_appId, Qt::CaseInsensitive) != 0)
        return false;
    ServiceCallLog::shared().record(u"wechat.handleOpenURL "_s + url.host());
    const QUrlQuery query(url);
    WeChatResponse response;
    response.type = url.host() == u"pay" ? WeChatResponseType::Payment : WeChatResponseType::Other;
    bool numeric = false;
    const int code = query.queryItemValue(u"ret"_s).toInt(&numeric);
    response.errCode = numeric ? code : WXErrCodeCommon;
    response.returnKey = query.queryItemValue(u"returnKey"_s, QUrl::FullyDecoded);
    if (delegate)
        delegate->onResp(response);
    return true;
}

void WeChatClient::reset()
{
    m_installed = true;
    m_scripted.reset();
    m_sentRequests.clear();
}
