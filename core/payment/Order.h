#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One Alipay payment request. An unset field is left out of the order string; a
// field set to the empty text is written with empty quotes.
struct Order
{
    // Fills the fixed fields: the merchant's identifiers from the services
    // settings, and the payment service's constants.
    Order();

    std::optional<QString> partner;
    std::optional<QString> seller;
    std::optional<QString> tradeNO;
    std::optional<QString> productName;
    std::optional<QString> productDescription;
    std::optional<QString> amount;
    std::optional<QString> notifyURL;
    std::optional<QString> service;
    std::optional<QString> paymentType;
    std::optional<QString> inputCharset;
    std::optional<QString> itBPay;
    std::optional<QString> showUrl;
    std::optional<QString> rsaDate;
    std::optional<QString> appID;
    std::optional<QList<std::pair<QString, QString>>> extraParams;

    // The order string the Alipay client signs and pays; values go in unescaped.
    QString description() const;
    // Whether the order string may be signed: a value holding '"' or '&' (an order number
    // from a server reply, say) would end its pair early and could add pairs of its own,
    // such as a second total_fee. An extra pair needs a name.
    bool canBeSigned() const;
};
