#include "market/VMQuotePriceRow.h"

#include "core/lists/ReplyValue.h"

using namespace Qt::StringLiterals;

QString VMQuotePriceRow::cellKind() const
{
    return u"VMQuotePriceCell"_s;
}

VMQuotePriceRow VMQuotePriceRow::fromRecord(const QJsonObject &record)
{
    VMQuotePriceRow row;
    row.createDate = ReplyValue::text(record.value("sendTime"_L1));
    const std::optional<qint64> state = ReplyValue::integer(record.value("state"_L1));
    row.payState = state == 1 ? u"选中"_s : state == 0 ? u"未选中"_s : QString();

    // The key decides the shape, whatever else the quote carries; a nested store that
    // is not an object leaves the store empty.
    const bool nested = record.contains("carStoreBean"_L1);
    const QJsonObject store = nested ? record.value("carStoreBean"_L1).toObject() : record;
    row.Id = ReplyValue::text(record.value(nested ? "id"_L1 : "quoteId"_L1));
    row.storeImageUrl = ReplyValue::text(store.value("carStoreImage"_L1));
    row.storeName = ReplyValue::text(store.value("carStoreName"_L1));
    row.storeAddress = ReplyValue::text(store.value("carStoreAddress"_L1));
    row.storePraise = ReplyValue::text(store.value("highPraiseRate"_L1));

    row.price = ReplyValue::format(u"%1 万"_s, record.value("price"_L1));
    // A quote without a commission sends the empty text; one that sends nothing
    // readable has none either.
    const QString commission = ReplyValue::text(record.value("commission"_L1));
    row.hasCommission = !commission.isEmpty();
    row.commission = row.hasCommission ? u"%1 元"_s.arg(commission) : QString();
    row.memo = ReplyValue::text(record.value("memo"_L1));
    row.contactName = ReplyValue::text(record.value("merchantInfoName"_L1));
    row.contactNo = ReplyValue::text(record.value("merchantNo"_L1));
    return row;
}
