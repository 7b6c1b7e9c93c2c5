#include "standin/payservice/NoticeAdoption.h"

#include "standin/DemoState.h"
#include "standin/StandinReply.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/NoticeSignatures.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServices.h"

#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString weChat = u"wechat"_s;
const QString alipay = u"alipay"_s;
// The last version's record of each claim it granted: id "<service>/<tradeNo>", {orderNo, amountFen}.
const QString grantedKind = u"grantedTrade"_s;

// A notice as the last version kept it, and the trade it claimed.
struct KeptNotice
{
    QString service;
    QString url;
    QString tradeNo;
    QString prepayId;               // WeChat's
    QString outTradeNo;             // Alipay's
    std::optional<qint64> totalFen; // Alipay's, as its order string named it
    bool granted = false;
    QUrlQuery form; // the notice as the service signed it
};

bool namesServer(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

// What the last version itself would have read of the file; nothing when it would have set it aside.
std::optional<KeptNotice> read(const QJsonValue &value)
{
    const QJsonObject kept = value.toObject();
    KeptNotice notice;
    notice.service = kept.value(u"service"_s).toString();
    notice.url = kept.value(u"url"_s).toString();
    const QString body = kept.value(u"body"_s).toString();
    notice.form = QUrlQuery(body);
    if ((notice.service != weChat && notice.service != alipay) || !namesServer(notice.url) || body.isEmpty()
        || kept.value(u"acknowledgement"_s).toString().isEmpty())
        return std::nullopt;
    QJsonObject trade;
    if (kept.contains(u"claim"_s)) {
        const QJsonObject claim = kept.value(u"claim"_s).toObject();
        trade = claim.value(u"trade"_s).toObject();
        if (!namesServer(claim.value(u"record"_s).toString()) || !kept.value(u"granted"_s).isBool()
            || trade.value(u"service"_s).toString() != notice.service)
            return std::nullopt;
        notice.granted = kept.value(u"granted"_s).toBool();
    } else {
        // The oldest were kept only once their money was taken, with no claim: the notice names the trade.
        const auto field = [&notice](const QString &name) {
            return notice.form.queryItemValue(name, QUrl::FullyDecoded);
        };
        trade = notice.service == weChat
            ? QJsonObject{{u"prepayId"_s, field(u"prepay_id"_s)}, {u"tradeNo"_s, field(u"transaction_id"_s)}}
            : QJsonObject{{u"outTradeNo"_s, field(u"out_trade_no"_s)},
                          {u"tradeNo"_s, field(u"trade_no"_s)},
                          {u"totalFee"_s, field(u"total_fee"_s)}};
        notice.granted = true;
    }
    notice.tradeNo = trade.value(u"tradeNo"_s).toString();
    notice.prepayId = trade.value(u"prepayId"_s).toString();
    notice.outTradeNo = trade.value(u"outTradeNo"_s).toString();
    notice.totalFen = Money::fenOf(trade.value(u"totalFee"_s).toString());
    const bool named = notice.service == weChat ? !notice.prepayId.isEmpty()
                                                : !notice.outTradeNo.isEmpty() && notice.totalFen.value_or(0) > 0;
    if (!named || notice.tradeNo.isEmpty() || notice.tradeNo.size() > 64)
        return std::nullopt;
    return notice;
}

// Whether the money of the trade is held already: by the services, as the payment that paid its
// order, or kept by the business to return.
bool isHeld(DemoState &state, const ServicePayment &payment)
{
    if (state.payServices().payment(payment.tradeNo))
        return true;
    const std::optional<QJsonObject> paidBy = PaidTrades::paidTrade(state, payment.orderNo);
    if (paidBy && state.payableOrders().isPaid(payment.orderNo)
        && paidBy->value(u"service"_s).toString() == payment.service
        && paidBy->value(u"tradeNo"_s).toString() == payment.tradeNo)
        return true;
    return state.records().find(PaidTrades::returnKind, payment.service + u'/' + payment.tradeNo).has_value();
}

// Whether the kept notice is one its service signed, for the very trade it claims: only the
// service's own word, never the phone's, says that money was taken.
bool signedByItsService(const StandinServer &server, const KeptNotice &kept)
{
    const auto field = [&kept](const QString &name) { return kept.form.queryItemValue(name, QUrl::FullyDecoded); };
    const PaymentNoticeKeys &keys = server.paymentNoticeKeys();
    if (kept.service == weChat)
        return NoticeSignatures::weChatVerifies(kept.form, keys.weChatApiKey)
            && field(u"transaction_id"_s) == kept.tradeNo && field(u"prepay_id"_s) == kept.prepayId;
    return NoticeSignatures::alipayVerifies(kept.form, keys.alipayPublicKeyPem) && field(u"trade_no"_s) == kept.tradeNo
        && field(u"out_trade_no"_s) == kept.outTradeNo;
}

} // namespace

namespace NoticeAdoption {

StandinReply adopt(StandinServer &server, const QJsonValue &value)
{
    const std::optional<KeptNotice> kept = read(value);
    if (!kept)
        return StandinReply::failure(u"支付通知无法识别"_s);
    DemoState &state = server.state();
    PayServices &services = state.payServices();
    ServicePayment payment{
        kept->service, kept->tradeNo, kept->outTradeNo, kept->prepayId, kept->totalFen.value_or(0), QString(), 0};
    if (kept->service == weChat) {
        // WeChat takes what its prepay order asks, whatever the phone wrote.
        const std::optional<PayServices::PrepayOrder> prepay = services.prepayOrder(kept->prepayId);
        // Money taken for an order no one can name stays with the file on the phone.
        if (!prepay && kept->granted)
            return StandinReply::failure(u"订单不存在"_s);
        payment.orderNo = prepay ? prepay->orderNo : QString();
        payment.amountFen = prepay ? prepay->amountFen : 0;
    }
    const QString what = u"velmora-standin: payservice adopted the %1 notice of trade %2 (order %3): "_s.arg(
        kept->service, kept->tradeNo, payment.orderNo);
    if (isHeld(state, payment)) {
        server.sayWhenKept(what + u"its money is held already"_s);
        return StandinReply::success();
    }
    // A claim the phone never heard answered is judged by the last version's record first.
    const std::optional<QJsonObject> grant = state.records().find(grantedKind, kept->service + u'/' + kept->tradeNo);
    const bool recordGranted = grant && grant->value(u"orderNo"_s).toString() == payment.orderNo;
    if (recordGranted)
        payment.amountFen = grant->value(u"amountFen"_s).toInteger();
    // A file that says its money was taken must be the service's signed notice of that trade: a
    // made-up one would have the services owe, and the business keep to return, money never paid.
    if (kept->granted && !recordGranted && !signedByItsService(server, *kept)) {
        server.say(what + u"refused: it is not signed by its service for that trade"_s);
        return StandinReply::failure(u"支付通知签名无效"_s);
    }
    const bool taken = kept->granted || recordGranted;
    QString refusal;
    if (payment.orderNo.isEmpty())
        refusal = u"订单不存在"_s;
    else if (!taken && state.payableOrders().isPaid(payment.orderNo))
        refusal = u"该订单已支付"_s; // by a notice of the last version, which the services never held
    else
        refusal = services.carryOver(payment, kept->url, taken).refusal;
    if (!refusal.isEmpty()) {
        server.sayWhenKept(what + u"nothing was taken (%1)"_s.arg(refusal));
        return StandinReply::success();
    }
    server.sayWhenKept(what
                       + u"the services hold its %1 yuan and owe its notice"_s.arg(Money::yuanText(payment.amountFen)));
    server.payNotices().sendSoon();
    return StandinReply::success();
}

} // namespace NoticeAdoption
