/*
 * Reads one list record into a VMUploadCarRow, turning raw fields into display text and choosing
 * the row's height by whether the car is sold.
 */
#include "selling/VMUploadCarRow.h"

#include "core/lists/ReplyValue.h"
#include "selling/VMUploadCarOrderState.h"

using namespace Qt::StringLiterals;

QString VMUploadCarRow::kind()
{
    return u"VMUploadCarCell"_s;
}

VMUploadCarRow VMUploadCarRow::fromRecord(const QJsonObject &record)
{
    const auto text = [&record](QLatin1StringView key) { return ReplyValue::text(record.value(key)); };
    VMUploadCarRow row;
    row.carId = text("carid"_L1);
    row.carOrderId = text("id"_L1);
    row.sendTime = text("sendTime"_L1);
    // The state is read once and decides both the label and the merchant fields.
    const std::optional<qint64> state = ReplyValue::integer(record.value("orderState"_L1));
    row.stateText = VMUploadCarOrderState::text(state);
    row.carImageUrl = text("carImage"_L1);
    // Trimming means a missing brand leaves no leading space: "" and "X" give "X".
    row.brandAndSeries = u"%1 %2"_s.arg(text("brandName"_L1), text("seriesName"_L1)).trimmed();
    row.modelName = text("modelName"_L1);
    row.price = ReplyValue::format(u"￥ %1万"_s, record.value("price"_L1));
    row.licenceTime = text("licenceTime"_L1);
    row.drivingRange = ReplyValue::format(u"%1 万公里"_s, record.value("drivingRange"_L1));
    // A missing state compares unequal to Sold, so the row stays short and the merchant fields
    // stay empty.
    row.showsMerchant = state == VMUploadCarOrderState::Sold;
    if (row.showsMerchant) {
        row.carStoreName = text("carStoreName"_L1);
        row.carStoreAddress = text("carStoreAddress"_L1);
        row.merchantName = text("merchantName"_L1);
        row.merchantPhoneNo = text("merchantPhoneNo"_L1);
    }
    return row;
}
