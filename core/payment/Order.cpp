/*
 * Builds the order string Alipay signs and pays. The constructor fills the merchant's identifiers
 * from the settings and the service's fixed values. canBeSigned() turns down any value that could
 * break out of its quoted pair. description() writes each set field as key="value", in a fixed
 * order, joined by '&', then any extra pairs. Callers check canBeSigned() before they sign
 * description(), since values are never escaped.
 */
#include "core/payment/Order.h"

#include "core/payment/PaymentSettings.h"

using namespace Qt::StringLiterals;

Order::Order()
    : partner(PaymentSettings::alipayPartner())
    , seller(PaymentSettings::alipaySeller())
    , service(u"mobile.securitypay.pay"_s)
    , paymentType(u"1"_s)
    , inputCharset(u"utf-8"_s)
    , itBPay(u"30m"_s)
    , showUrl(PaymentSettings::alipayShowUrl())
{
}

namespace {

// Values are written between double quotes with no escaping, so a '"' would close the quotes early
// and a '&' would start a new pair; empty text passes.
bool fitsAPair(const QString &text)
{
    return !text.contains(u'"') && !text.contains(u'&');
}

} // namespace

bool Order::canBeSigned() const
{
    // Unset fields are skipped here because description() leaves them out of the string.
    for (const std::optional<QString> *field :
         {&partner, &seller, &tradeNO, &productName, &productDescription, &amount, &notifyURL, &service, &paymentType,
          &inputCharset, &itBPay, &showUrl, &rsaDate, &appID}) {
        if (field->has_value() && !fitsAPair(**field))
            return false;
    }
    if (extraParams) {
        for (const auto &[key, value] : *extraParams) {
            // A key holding '=' would split its pair in a different place, and an empty key would
            // give a pair with no name. A value may hold '=' because it sits inside quotes.
            if (key.isEmpty() || !fitsAPair(key) || key.contains(u'=') || !fitsAPair(value))
                return false;
        }
    }
    return true;
}

QString Order::description() const
{
    // The payment service reads the pairs in this order.
    const std::pair<QStringView, const std::optional<QString> *> fields[] = {
        {u"partner", &partner},          {u"seller_id", &seller},
        {u"out_trade_no", &tradeNO},     {u"subject", &productName},
        {u"body", &productDescription},  {u"total_fee", &amount},
        {u"notify_url", &notifyURL},     {u"service", &service},
        {u"payment_type", &paymentType}, {u"_input_charset", &inputCharset},
        {u"it_b_pay", &itBPay},          {u"show_url", &showUrl},
        {u"sign_date", &rsaDate},        {u"app_id", &appID},
    };
    QString text;
    const auto append = [&text](bool leading, QStringView key, const QString &value) {
        // Only the partner pair goes without "&", even when it is unset.
        if (!leading)
            text += u'&';
        text += key;
        text += u"=\"";
        text += value;
        text += u'"';
    };
    bool leading = true;
    // For example, partner "p" and seller "s" give partner="p"&seller_id="s"; the flag is cleared
    // after the first slot whether or not partner was set.
    for (const auto &[key, value] : fields) {
        if (value->has_value())
            append(leading, key, **value);
        leading = false;
    }
    if (extraParams) {
        // Extra pairs follow the fixed ones in list order. A key that repeats a fixed key is
        // written a second time, not merged.
        for (const auto &[key, value] : *extraParams)
            append(false, key, value);
    }
    return text;
}
