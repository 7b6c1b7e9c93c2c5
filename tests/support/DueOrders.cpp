#include "tests/support/DueOrders.h"

#include "core/payment/RSADataSigner.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "tests/support/PaymentTestSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// A POST with a JSON body; an answer that is not a JSON object reads as an empty object.
QJsonObject postJson(StandinServer &server, const QString &path, const QJsonObject &body)
{
    const StandinRequest request = StandinRequest::fromParts("POST", path, {}, {{"Content-Type", "application/json"}},
                                                             QJsonDocument(body).toJson());
    return QJsonDocument::fromJson(server.answer(request).body).object();
}

} // namespace

namespace DueOrders {

void add(StandinServer &server, const QString &orderNo, qint64 fen)
{
    // Put straight into the demo's payable orders, so no route is asked.
    server.state().payableOrders().add({orderNo, member, 0, fen, 0});
}

QString addWashOrder(StandinServer &server, int coins)
{
    const QJsonArray services{QJsonObject{{u"washOrderContentId"_s, u"WS02"_s}, {u"washOrderContentNum"_s, 1}}};
    // Store 101 and one WS02 service; the number is read from data.washCarOrderId, so an answer
    // without it gives an empty string.
    return postJson(server, StandinServer::clientPath(u"createWashCarOrder"_s),
                    {{u"mobileNo"_s, member},
                     {u"carStoreId"_s, u"101"_s},
                     {u"washOrderContentBeans"_s, services},
                     {u"goldNum"_s, coins}})
        .value(u"data"_s)
        .toObject()
        .value(u"washCarOrderId"_s)
        .toString();
}

QString signedAlipayOrder(const QString &text, const QByteArray &privateKeyPem)
{
    const std::optional<QString> signature = RSADataSigner(privateKeyPem).signString(text);
    // A failed signature leaves sign empty, so the string keeps its shape.
    return text + u"&sign=\""_s + signature.value_or(QString()) + u"\"&sign_type=\"RSA\""_s;
}

QString alipayOrderString(StandinServer &server, const QString &orderNo, const QString &notifyUrl)
{
    const std::optional<PayableOrder> order = server.state().payableOrders().find(orderNo);
    const QString text = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"%1\""
                         u"&subject=\"洗车服务\"&body=\"0|5\"&total_fee=\"%2\"&notify_url=\"%3\""_s.arg(
                             orderNo, Money::yuanText(order ? order->amountFen : 0), notifyUrl);
    return signedAlipayOrder(text, PaymentTestSettings::noticeKeys().merchantPrivatePem);
}

QString weChatPrepayId(StandinServer &server, const QString &orderNo)
{
    const std::optional<PayableOrder> order = server.state().payableOrders().find(orderNo);
    // No prepay is asked for an unknown order.
    if (!order)
        return {};
    const QJsonObject prepay{{u"mobileNo"_s, order->mobileNo},
                             {u"orderNo"_s, orderNo},
                             {u"payMoney"_s, Money::yuanText(order->amountFen)},
                             {u"payType"_s, order->payType},
                             {u"goldNum"_s, order->goldNum}};
    return postJson(server, u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s, prepay)
        .value(u"object"_s)
        .toObject()
        .value(u"prepayId"_s)
        .toString();
}

QJsonObject pay(StandinServer &server, const QJsonObject &body)
{
    return postJson(server, u"/payservice/pay"_s, body);
}

QJsonObject payByWeChatElsewhere(StandinServer &server, const QString &orderNo)
{
    // A new random payId each call, so the services see a payment they have not had before.
    return pay(server,
               {{u"service"_s, u"wechat"_s},
                {u"prepayId"_s, weChatPrepayId(server, orderNo)},
                {u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}});
}

} // namespace DueOrders
