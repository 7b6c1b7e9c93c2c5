#include "platform/base/WeChatClient.h"

#include "platform/base/Application.h"
#include "platform/base/Dispatch.h"
#include "platform/base/PaidTradeRecord.h"
#include "platform/base/PaymentNoticeSender.h"
#include "platform/base/PaymentNoticeSigning.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/ServiceSettings.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// "80.00" yuan as "8000" fen, as WeChat's notices give the amount; nothing for another text.
std::optional<QString> fenOf(const QString &yuan)
{
    static const QRegularExpression amount(u"^([0-9]{1,12})\\.([0-9]{2})$"_s);
    const QRegularExpressionMatch match = amount.match(yuan);
    if (!match.hasMatch())
        return std::nullopt;
    return QString::number(match.captured(1).toLongLong() * 100 + match.captured(2).toInt());
}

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
    if (!m_installed || m_appId.isEmpty())
        return false;
    m_sentRequests.append(request);
    if (m_scripted) {
        finish(request, *m_scripted);
        return true;
    }
    const PaymentSheetRequest sheet{u"微信支付"_s, request.body, request.amount, QColor(0x07, 0xc1, 0x60)};
    if (!PaymentSheetPresenter::present(sheet, [this, request](PaymentOutcome outcome) { finish(request, outcome); }))
        finish(request, PaymentOutcome::Failed);
    return true;
}

void WeChatClient::finish(const WeChatPayRequest &request, PaymentOutcome outcome)
{
    switch (outcome) {
    case PaymentOutcome::Paid:
        pay(request);
        return;
    case PaymentOutcome::Cancelled:
        returnToApp(request.prepayId, WXErrCodeUserCancel);
        return;
    case PaymentOutcome::Failed:
        returnToApp(request.prepayId, WXErrCodeCommon);
        return;
    }
}

void WeChatClient::pay(const WeChatPayRequest &request)
{
    // WeChat's own number for this payment; its notice, however often it is sent, carries it.
    const QString transactionId = u"42"_s + QUuid::createUuid().toString(QUuid::Id128).left(26);
    const QJsonObject trade{
        {u"service"_s, u"wechat"_s}, {u"prepayId"_s, request.prepayId}, {u"tradeNo"_s, transactionId}};
    const QString prepayId = request.prepayId;
    const QUrl record = PaidTradeRecord::recordUrl(ServiceSettings::value(u"wechat/notifyUrl"_s));
    // The notice is kept whole before the money is taken, or the money is not taken: whenever the
    // app ends, it is sent. Without a notify address there is nothing to keep, nor a record to ask.
    std::optional<QString> notice;
    if (!record.isEmpty()) {
        notice = keepNotice(request, transactionId, record, trade);
        if (!notice) {
            returnToApp(prepayId, WXErrCodeCommon);
            return;
        }
    }
    // A trade already paid, from this run or another, is not paid again. A claim without an
    // answer is asked again until it has one: meanwhile the app hears the payment is being
    // confirmed, then its outcome.
    PaidTradeRecord::shared().claim(
        record, trade,
        [this, notice, prepayId](const PaidTradeRecord::Answer &answer) {
            PaymentNoticeSender::shared().settle(notice, answer.verdict == PaidTradeRecord::Verdict::Granted);
            switch (answer.verdict) {
            case PaidTradeRecord::Verdict::Granted:
                returnToApp(prepayId, WXSuccess);
                return;
            case PaidTradeRecord::Verdict::Refused:
                ServiceCallLog::shared().record(u"wechat.refused "_s + answer.reason);
                returnToApp(prepayId, WXErrCodeCommon, answer.reason);
                return;
            case PaidTradeRecord::Verdict::UnderWay:
                ServiceCallLog::shared().record(u"wechat.underWay "_s + answer.reason);
                returnToApp(prepayId, WXErrCodeProcessing, answer.reason);
                return;
            case PaidTradeRecord::Verdict::Unreached:
                returnToApp(prepayId, WXErrCodeCommon);
                return;
            }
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

std::optional<QString> WeChatClient::keepNotice(const WeChatPayRequest &request, const QString &transactionId,
                                                const QUrl &record, const QJsonObject &trade)
{
    // WeChat's server tells the merchant's of the payment, at the address the merchant
    // registered with it (none there, no notice), signed with the merchant's API key so that
    // the merchant can tell it from a forged one.
    const QString notifyUrl = ServiceSettings::value(u"wechat/notifyUrl"_s);
    const QByteArray apiKey = ServiceSettings::fileContents(u"wechat/apiKeyFile"_s).trimmed();
    if (apiKey.isEmpty()) {
        qWarning("wechat: no merchant API key (wechat/apiKeyFile) to sign the payment notice with; nothing paid");
        return std::nullopt;
    }
    PaymentNoticeSender::Fields fields{{u"appid"_s, m_appId},
                                       {u"mch_id"_s, request.partnerId},
                                       {u"nonce_str"_s, QUuid::createUuid().toString(QUuid::Id128)},
                                       {u"return_code"_s, u"SUCCESS"_s},
                                       {u"result_code"_s, u"SUCCESS"_s},
                                       {u"prepay_id"_s, request.prepayId},
                                       {u"transaction_id"_s, transactionId},
                                       {u"time_end"_s, QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s)},
                                       {u"sign_type"_s, u"HMAC-SHA256"_s}};
    if (const std::optional<QString> fen = fenOf(request.amount))
        fields.append({u"total_fee"_s, *fen});
    fields.append({u"sign"_s, PaymentNoticeSigning::weChatSignature(fields, apiKey, u"HMAC-SHA256"_s)});
    return PaymentNoticeSender::shared().keep(u"wechat"_s, notifyUrl, fields, "SUCCESS"_ba, record, trade);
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
    response.errStr = query.queryItemValue(u"errStr"_s, QUrl::FullyDecoded);
    response.prepayId = query.queryItemValue(u"prepayId"_s, QUrl::FullyDecoded);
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
