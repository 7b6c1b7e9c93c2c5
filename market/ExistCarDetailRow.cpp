/*
 * Reads one stock-car element into its row. Commission and minPrice are kept as the raw JSON
 * values, and the two label texts are formatted from them.
 */
#include "market/ExistCarDetailRow.h"

#include "core/lists/ReplyValue.h"

using namespace Qt::StringLiterals;

QString ExistCarDetailRow::kind()
{
    return u"ExistCarDetailCell"_s;
}

ExistCarDetailRow ExistCarDetailRow::fromBean(const QJsonObject &bean)
{
    ExistCarDetailRow row;
    row.carId = ReplyValue::text(bean.value(u"carId"_s));
    row.merchantName = ReplyValue::text(bean.value(u"merchantName"_s));
    row.commission = bean.value(u"commission"_s);
    row.minPrice = bean.value(u"minPrice"_s);
    row.carColorId = ReplyValue::text(bean.value(u"carColorId"_s));
    row.carColorname = ReplyValue::text(bean.value(u"carColorname"_s));
    // Both texts are formatted from the stored raw values, so the labels always match the values
    // the row keeps.
    row.feeText = ReplyValue::format(u"%1元"_s, row.commission);
    row.priceInfoText = ReplyValue::format(u"优惠价 %1"_s, row.minPrice);
    return row;
}
