#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/NoticeSignatures.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/payservice/PayServices.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

const QString weChatNoticePath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString alipayNoticePath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;

PayableOrder orderFromData(const QJsonObject &row)
{
    return {row.value(u"orderNo"_s).toString(), row.value(u"mobileNo"_s).toString(), row.value(u"payType"_s).toInt(),
            Money::fenOf(row.value(u"amount"_s).toString()).value_or(0), row.value(u"goldNum"_s).toInt()};
}

QString randomHex(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

QString formField(const StandinRequest &request, const char *key)
{
    return request.form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// A notice naming a seller or app (Alipay's own fields) must name this merchant's: one paid to
// another merchant pays nothing here. A notice without them is judged by its signature alone.
bool forThisMerchant(const PaymentNoticeKeys &keys, const QUrlQuery &form)
{
    if (form.hasQueryItem(u"seller_id"_s)
        && !keys.alipaySellers.contains(form.queryItemValue(u"seller_id"_s, QUrl::FullyDecoded)))
        return false;
    return !form.hasQueryItem(u"app_id"_s)
        || (!keys.alipayAppId.isEmpty() && form.queryItemValue(u"app_id"_s, QUrl::FullyDecoded) == keys.alipayAppId);
}

// What the payment services took for the order is applied first, as its notice would be (the
// notice may not have come), then whether its coin hold lapsed: an order whose money the
// services hold is never closed nor handed out for payment again.
void judgeOrder(StandinServer &server, const QString &orderNo)
{
    PaidTrades::applyServicePayments(server, orderNo);
    CoinHolds::closeIfLapsed(server, orderNo);
}

// The prepay order for what the stand-in's own order says is due; it trusts
// nothing of the request but the order number, and refuses whatever disagrees.
StandinReply weChatPrepayOrder(StandinServer &server, const StandinRequest &request)
{
    DemoState &state = server.state();
    PayableOrders &orders = state.payableOrders();
    judgeOrder(server, request.text(u"orderNo"_s));
    const std::optional<PayableOrder> order = orders.find(request.text(u"orderNo"_s));
    if (!order)
        return StandinReply::failure(u"订单不存在"_s);
    // A fraction is refused, never read as the whole number below it.
    const std::optional<qint64> payType = request.integer(u"payType"_s, 0, 99);
    const std::optional<qint64> goldNum = request.integer(u"goldNum"_s, 0, 100000000);
    const std::optional<QString> payMoney = request.string(u"payMoney"_s);
    if (!payType || !goldNum || !payMoney)
        return StandinReply::failure(u"参数错误"_s);
    if (request.text(u"mobileNo"_s) != order->mobileNo)
        return StandinReply::failure(u"订单不属于该用户"_s);
    if (*payType != order->payType || *goldNum != order->goldNum)
        return StandinReply::failure(u"订单信息不符"_s);
    if (order->amountFen <= 0 || orders.isPaid(order->orderNo))
        return StandinReply::failure(u"订单无需支付"_s);
    if (PaidTrades::isClosed(state, order->orderNo))
        return StandinReply::failure(u"订单已关闭"_s);
    if (Money::fenOf(*payMoney) != order->amountFen)
        return StandinReply::failure(u"支付金额不符"_s);

    // WeChat's unified order, notified at this merchant's own callback: its path, so that a
    // restart on another port still hears it.
    const QString body = PayableOrders::productOf(order->payType);
    const QString prepayId =
        state.payServices().registerPrepayOrder(order->orderNo, order->amountFen, weChatNoticePath, body);
    const QString nonceStr = randomHex(16);
    const QString timeStamp = QString::number(QDateTime::currentSecsSinceEpoch());
    const QString signedText = u"noncestr=%1&package=Sign=WXPay&prepayid=%2&timestamp=%3&total_fee=%4"_s.arg(
        nonceStr, prepayId, timeStamp, QString::number(order->amountFen));
    const QString sign =
        QString::fromLatin1(QCryptographicHash::hash(signedText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    const QJsonObject object{{u"prepayId"_s, prepayId}, {u"nonceStr"_s, nonceStr},         {u"timeStamp"_s, timeStamp},
                             {u"sign"_s, sign},         {u"totalFee"_s, order->amountFen}, {u"body"_s, body}};
    // Nothing is paid yet: WeChat's notice for this prepay id says when it is. A cancelled
    // sheet leaves the order due, and a retry gets a prepay id of its own.
    orders.addPrepayId(prepayId, order->orderNo);
    return StandinReply::json({{u"status"_s, u"0"_s}, {u"info"_s, u"成功"_s}, {u"object"_s, object}});
}

// WeChat's notice that a prepay order was paid, sent to the notify address the merchant gave
// WeChat and signed with the merchant's API key: one whose signature fails is forged and
// refused. It believes a notice of success for a prepay id it handed out whose order is still
// due, and nothing else.
StandinReply weChatNotice(StandinServer &server, const StandinRequest &request)
{
    if (!NoticeSignatures::weChatVerifies(request.form, server.paymentNoticeKeys().weChatApiKey)) {
        server.say(u"velmora-standin: refused a WeChat payment notice whose signature fails"_s);
        return StandinReply::raw("FAIL", "text/plain");
    }
    DemoState &state = server.state();
    const auto field = [&request](const char *key) { return formField(request, key); };
    const std::optional<PayableOrder> order = state.payableOrders().findByPrepayId(field("prepay_id"));
    if (!order || field("return_code") != u"SUCCESS"_s || field("result_code") != u"SUCCESS"_s)
        return StandinReply::raw("FAIL", "text/plain");
    // WeChat's own number for the payment; a notice without one is told by its prepay id.
    const QString tradeNo = field("transaction_id").isEmpty() ? field("prepay_id") : field("transaction_id");
    const std::optional<qint64> paidFen =
        field("total_fee").isEmpty() ? std::optional<qint64>(order->amountFen) : field("total_fee").toLongLong();
    CoinHolds::closeIfLapsed(server, order->orderNo);
    PaidTrades::take(server, *order, u"wechat"_s, tradeNo, paidFen.value_or(0));
    return StandinReply::raw("SUCCESS", "text/plain");
}

// Alipay's notice that an order was paid, sent to the notify address of the order string and
// signed with Alipay's own key: one whose signature fails is forged and refused. It believes
// the notice of a whole payment of what it says is due, and nothing else.
StandinReply alipayNotice(StandinServer &server, const StandinRequest &request)
{
    if (!NoticeSignatures::alipayVerifies(request.form, server.paymentNoticeKeys().alipayPublicKeyPem)) {
        server.say(u"velmora-standin: refused an Alipay payment notice whose signature fails"_s);
        return StandinReply::raw("fail", "text/plain");
    }
    DemoState &state = server.state();
    const auto field = [&request](const char *key) { return formField(request, key); };
    if (!forThisMerchant(server.paymentNoticeKeys(), request.form)) {
        server.say(u"velmora-standin: refused an Alipay payment notice for another seller or app"_s);
        return StandinReply::raw("fail", "text/plain");
    }
    const std::optional<PayableOrder> order = state.payableOrders().find(field("out_trade_no"));
    const QString status = field("trade_status");
    if (!order || (status != u"TRADE_SUCCESS"_s && status != u"TRADE_FINISHED"_s))
        return StandinReply::raw("fail", "text/plain");
    const qint64 paidFen = Money::fenOf(field("total_fee")).value_or(0);
    // Alipay's own number for the payment; a notice without one is told by the order's.
    const QString tradeNo = field("trade_no").isEmpty() ? order->orderNo : field("trade_no");
    CoinHolds::closeIfLapsed(server, order->orderNo);
    PaidTrades::take(server, *order, u"alipay"_s, tradeNo, paidFen);
    return StandinReply::raw("success", "text/plain");
}

} // namespace

namespace Endpoints {

void registerPayment(StandinServer &server)
{
    server.state().members().seed(server.loadData(u"members.json"_s));
    DemoState &state = server.state();
    PayableOrders &orders = state.payableOrders();
    const QJsonArray demo = server.loadData(u"payableOrders.json"_s).toArray();
    for (const QJsonValue &row : demo)
        orders.add(orderFromData(row.toObject()));
    // The shop closes an order whose coin hold lapsed whenever it is touched: the services' too, so
    // that they never take money for an order the shop has closed.
    state.payServices().setBeforeJudging(
        [&server](const QString &orderNo) { CoinHolds::closeIfLapsed(server, orderNo); });
    // The notices of either service, where the business's own address names them, are its own.
    state.payServices().setOwnNotifyPaths({weChatNoticePath, alipayNoticePath});
    server.addRoute(u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s, StandinServer::Accepts::JsonObject,
                    [&server](const StandinRequest &request) { return weChatPrepayOrder(server, request); });
    server.addRoute(weChatNoticePath, StandinServer::Accepts::Form,
                    [&server](const StandinRequest &request) { return weChatNotice(server, request); });
    server.addRoute(alipayNoticePath, StandinServer::Accepts::Form,
                    [&server](const StandinRequest &request) { return alipayNotice(server, request); });
}

} // namespace Endpoints
