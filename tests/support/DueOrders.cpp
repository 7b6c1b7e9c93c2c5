#include "tests/support/DueOrders.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"

#include <QJsonDocument>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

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
    server.state().payableOrders().add({orderNo, member, 0, fen, 0});
}

QString weChatPrepayId(StandinServer &server, const QString &orderNo)
{
    const std::optional<PayableOrder> order = server.state().payableOrders().find(orderNo);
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
    return pay(server,
               {{u"service"_s, u"wechat"_s},
                {u"prepayId"_s, weChatPrepayId(server, orderNo)},
                {u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}});
}

} // namespace DueOrders
