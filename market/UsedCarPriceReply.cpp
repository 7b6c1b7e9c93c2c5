#include "market/UsedCarPriceReply.h"

#include <QJsonValue>
#include <QtNumeric>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A price as a number or numeric text, at the service's single precision.
std::optional<float> priceOf(const QJsonValue &value)
{
    bool ok = value.isDouble();
    const double number = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
    // Beyond a float's range, or "inf" and "nan" in text, is no price at all.
    if (!ok || !qIsFinite(number) || qAbs(number) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(number);
}

bool succeeded(const QJsonValue &status)
{
    // The service sends text; a bare number 1 means the same.
    return status.toString() == u"1" || (status.isDouble() && status.toDouble() == 1);
}

QString tenThousands(double amount)
{
    return QString::number(amount, 'f', 2) + u"万"_s;
}

} // namespace

UsedCarPriceReply UsedCarPriceReply::fromReply(const QJsonObject &reply)
{
    UsedCarPriceReply result;
    if (!succeeded(reply.value(u"status"_s))) {
        result.kind = Kind::Refused;
        result.errorMessage = reply.value(u"error_msg"_s).toString();
        return result;
    }
    const auto dealer = priceOf(reply.value(u"dealer_buy_price"_s));
    const auto low = priceOf(reply.value(u"low_price"_s));
    const auto good = priceOf(reply.value(u"good_price"_s));
    const auto guide = priceOf(reply.value(u"price"_s));
    if (!dealer || !low || !good || !guide)
        return result;
    result.kind = Kind::Prices;
    result.dealerBuyPrice = double(*dealer) * priceFactor;
    result.lowPrice = double(*low) * priceFactor;
    result.goodPrice = double(*good) * priceFactor;
    result.price = double(*guide) * priceFactor;
    return result;
}

QString UsedCarPriceReply::sellerBuyPriceText() const
{
    return tenThousands(dealerBuyPrice);
}

QString UsedCarPriceReply::personalBuyPriceText() const
{
    return tenThousands(lowPrice) + u" ~ "_s + tenThousands(goodPrice);
}

QString UsedCarPriceReply::guidePriceText() const
{
    return tenThousands(price);
}
