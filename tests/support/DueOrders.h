#pragma once

#include <QJsonObject>
#include <QString>

class StandinServer;

// Orders of the in-process stand-in that a payment test pays, made and paid as the app and the
// payment apps would, through the stand-in's own routes.
namespace DueOrders {

inline const QString member = QStringLiteral("13800138000");

// A due order `orderNo` of `fen` for the demo member, which the payment services can judge.
void add(StandinServer &server, const QString &orderNo, qint64 fen);
// A car wash the demo member orders, `coins` of its price paid in coins (held until it is paid
// or closed): its order number; empty when it was refused.
QString addWashOrder(StandinServer &server, int coins);
// `text` signed by the merchant's `privateKeyPem`, as the app signs an Alipay order string.
QString signedAlipayOrder(const QString &text, const QByteArray &privateKeyPem);
// The order string the app hands to Alipay for the due order `orderNo`, at its amount, its
// notice to `notifyUrl`, signed by the merchant key the in-process payment services know.
QString alipayOrderString(StandinServer &server, const QString &orderNo, const QString &notifyUrl);
// The business's WeChat prepay order for `orderNo`; empty when it was refused.
QString weChatPrepayId(StandinServer &server, const QString &orderNo);
// What the payment services answer to a payment (`pay`'s body).
QJsonObject pay(StandinServer &server, const QJsonObject &body);
// Another run of the app pays `orderNo` with WeChat; the services' answer.
QJsonObject payByWeChatElsewhere(StandinServer &server, const QString &orderNo);

} // namespace DueOrders
