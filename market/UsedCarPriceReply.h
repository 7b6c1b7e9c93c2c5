#pragma once

#include <QJsonObject>
#include <QString>

// The valuation service's answer, read once: three prices for the screen or why there are none.
struct UsedCarPriceReply
{
    enum class Kind {
        Prices,     // `status` "1" with all four prices
        Refused,    // any other `status`; `errorMessage` is the service's `error_msg`, maybe empty
        Unreadable, // `status` "1" without four readable prices
    };

    // What the app shows is the service's figure less 5 %.
    static constexpr double priceFactor = 0.95;

    Kind kind = Kind::Unreadable;
    QString errorMessage;
    // In units of 10,000 yuan, already multiplied by priceFactor.
    double dealerBuyPrice = 0;
    double lowPrice = 0;
    double goodPrice = 0;
    double price = 0;

    static UsedCarPriceReply fromReply(const QJsonObject &reply);

    // "9.50万", "7.60万 ~ 9.50万", "19.00万"
    QString sellerBuyPriceText() const;
    QString personalBuyPriceText() const;
    QString guidePriceText() const;
};
