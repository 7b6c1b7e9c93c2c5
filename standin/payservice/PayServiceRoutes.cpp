/*
 * Registers the four /payservice/ routes. Each takes a JSON object body, hands it to PayServices,
 * and turns the services' judgement into a reply: the success or failure envelope with HTTP 200
 * for what was judged, or a 503 through unjudged for what could not be judged now. pay is the only
 * route that takes money. For a new payment it logs the payment and asks the notice sender to post
 * once this request's change is committed. prepayOrder and checkOrder only show what a sheet will
 * pay, though each first lets the business judge a lapsed hold.
 */
#include "standin/payservice/PayServiceRoutes.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/payservice/NoticeAdoption.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServices.h"

using namespace Qt::StringLiterals;

namespace {

const QString weChat = u"wechat"_s;

StandinReply unavailable()
{
    // The same reason text that PayServices gives when a key is missing, so the app sees one
    // message either way.
    return PayServiceRoutes::unjudged(u"支付服务暂不可用"_s);
}

// What the WeChat sheet shows: the amount and body the services hold for the prepay order.
StandinReply prepayOrder(StandinServer &server, const StandinRequest &request)
{
    PayServices &services = server.state().payServices();
    const std::optional<PayServices::PrepayOrder> prepay = services.prepayOrder(request.text(u"prepayId"_s));
    // An unknown prepay id is refused before the key is checked, so it is answered with 200 even
    // without WeChat's key.
    if (!prepay)
        return StandinReply::failure(u"订单不存在"_s);
    // A sheet that rises must be payable: without WeChat's key nothing could be.
    if (services.keys().weChatApiKey.isEmpty())
        return unavailable();
    // The business can close a lapsed order here, so the pay that follows finds it closed. The
    // sheet itself is still shown.
    services.judgeLapseOf(prepay->orderNo);
    return StandinReply::success(
        QJsonObject{{u"amount"_s, Money::yuanText(prepay->amountFen)}, {u"body"_s, prepay->body}}, u"成功"_s);
}

// Alipay judges an order string before its sheet rises: one it would refuse to pay never shows.
StandinReply checkOrder(StandinServer &server, const StandinRequest &request)
{
    // The service is fixed to Alipay. Only the order string is taken from the request.
    const PayServices::Judgement judged = server.state().payServices().judge(
        {{u"service"_s, u"alipay"_s}, {u"orderString"_s, request.text(u"orderString"_s)}});
    if (judged.unjudged)
        return PayServiceRoutes::unjudged(judged.refusal);
    if (!judged.refusal.isEmpty())
        return StandinReply::failure(judged.refusal);
    return StandinReply::success(
        QJsonObject{{u"amount"_s, Money::yuanText(judged.amountFen)}, {u"subject"_s, judged.subject}}, u"成功"_s);
}

StandinReply pay(StandinServer &server, const StandinRequest &request)
{
    // The whole body goes through, payId included, which pay needs to answer a repeated request.
    const PayServices::Outcome outcome = server.state().payServices().pay(request.json);
    if (outcome.unjudged)
        return PayServiceRoutes::unjudged(outcome.refusal);
    if (!outcome.payment)
        return StandinReply::failure(outcome.refusal);
    const ServicePayment &payment = *outcome.payment;
    // A repeated payId is not fresh: it gets no second log line and no second notice.
    if (outcome.fresh) {
        server.sayWhenKept(u"velmora-standin: payservice took the %1 payment %2 of order %3 (%4 yuan)"_s.arg(
            payment.service, payment.tradeNo, payment.orderNo, Money::yuanText(payment.amountFen)));
        // Its notice goes once this request's change is kept.
        server.payNotices().sendSoon();
    }
    // A repeated payId gets the same trade number, order and amount it was first answered with.
    return StandinReply::success(QJsonObject{{u"tradeNo"_s, payment.tradeNo},
                                             {u"orderNo"_s, payment.orderNo},
                                             {u"amount"_s, Money::yuanText(payment.amountFen)}},
                                 u"支付成功"_s);
}

// A kept notice is adopted only by services that can sign the notice they will owe for it.
StandinReply adoptNotice(StandinServer &server, const StandinRequest &request)
{
    const QJsonValue notice = request.json.value(u"notice"_s);
    const ServiceKeys &keys = server.state().payServices().keys();
    // Any service other than "wechat", even a missing one, is checked against Alipay's private
    // key. adopt judges the rest of the notice.
    const bool weChatNotice = notice.toObject().value(u"service"_s).toString() == weChat;
    if (weChatNotice ? keys.weChatApiKey.isEmpty() : keys.alipayPrivateKeyPem.isEmpty())
        return unavailable();
    return NoticeAdoption::adopt(server, notice);
}

} // namespace

namespace PayServiceRoutes {

bool owns(const QString &path)
{
    return path.startsWith(u"/payservice/"_s);
}

StandinReply unjudged(const QString &info)
{
    StandinReply reply = StandinReply::failure(info);
    // A 503 tells the payment app to ask again. The envelope still carries `info`.
    reply.httpStatus = 503;
    return reply;
}

void registerRoutes(StandinServer &server)
{
    // Each handler captures the server by reference, so the server must outlive its routes.
    server.addRoute(u"/payservice/prepayOrder"_s, StandinServer::Accepts::JsonObject,
                    [&server](const StandinRequest &request) { return prepayOrder(server, request); });
    server.addRoute(u"/payservice/checkOrder"_s, StandinServer::Accepts::JsonObject,
                    [&server](const StandinRequest &request) { return checkOrder(server, request); });
    server.addRoute(u"/payservice/pay"_s, StandinServer::Accepts::JsonObject,
                    [&server](const StandinRequest &request) { return pay(server, request); });
    server.addRoute(u"/payservice/adoptNotice"_s, StandinServer::Accepts::JsonObject,
                    [&server](const StandinRequest &request) { return adoptNotice(server, request); });
}

} // namespace PayServiceRoutes
