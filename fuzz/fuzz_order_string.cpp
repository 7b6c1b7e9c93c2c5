// The Alipay order string made from values that come from replies and settings: whenever
// it may be signed, it must read back as exactly the pairs that were set.
#include "core/payment/Order.h"
#include "fuzz/FuzzInput.h"

#include <cstdlib>

namespace {

// Counts each of the fourteen optional fields that holds a value, even an empty text, and adds one
// for every extra parameter.
qsizetype setFields(const Order &order)
{
    qsizetype count = 0;
    for (const std::optional<QString> *field :
         {&order.partner, &order.seller, &order.tradeNO, &order.productName, &order.productDescription, &order.amount,
          &order.notifyURL, &order.service, &order.paymentType, &order.inputCharset, &order.itBPay, &order.showUrl,
          &order.rsaDate, &order.appID})
        count += field->has_value() ? 1 : 0;
    return count + (order.extraParams ? order.extraParams->size() : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> values = FuzzInput::lines(data, size, 8);
    Order order;
    // The first six input lines fill these fields in this order, so an input of three lines sets
    // only tradeNO, productName and productDescription.
    const QList<std::optional<QString> *> fields{&order.tradeNO, &order.productName, &order.productDescription,
                                                 &order.amount,  &order.seller,      &order.rsaDate};
    for (qsizetype i = 0; i < fields.size() && i < values.size(); ++i)
        *fields.at(i) = QString::fromUtf8(values.at(i));
    if (values.size() > fields.size() + 1)
        order.extraParams = {{{QString::fromUtf8(values.at(fields.size())), QString::fromUtf8(values.last())}}};
    const QString text = order.description();
    // Text from an order that cannot be signed is never checked.
    if (!order.canBeSigned())
        return 0;
    const QStringList pairs = text.split(u'&');
    // Each set field must give exactly one '&'-separated pair, so an '&' inside any value makes an
    // extra pair and aborts.
    if (pairs.size() != setFields(order))
        std::abort();
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        // Each pair must read key="value". The key before the first '=' must not be empty, the
        // value must be at least two characters with a quote at each end, and no quote may appear
        // between those two.
        if (equals <= 0 || pair.mid(equals + 1).size() < 2 || !pair.mid(equals + 1).startsWith(u'"')
            || !pair.endsWith(u'"') || pair.mid(equals + 2).chopped(1).contains(u'"'))
            std::abort();
    }
    return 0;
}
