#include "services/VMCarStoreRow.h"

#include "core/lists/ReplyValue.h"

using namespace Qt::StringLiterals;

VMCarStoreRow VMCarStoreRow::fromRecord(const QJsonObject &record)
{
    VMCarStoreRow row;
    row.storeID = ReplyValue::text(record.value("id"_L1));
    row.carStoreImage = ReplyValue::text(record.value("carStoreImage"_L1));
    row.storeName = ReplyValue::text(record.value("carStoreName"_L1));
    row.storeAdress = ReplyValue::text(record.value("carStoreAddress"_L1));
    row.highPraiseRate = ReplyValue::text(record.value("highPraiseRate"_L1));
    row.distance = ReplyValue::text(record.value("distance"_L1));
    return row;
}

QList<VMCarStoreRow> VMCarStoreRow::rowsFromReply(const QJsonObject &reply)
{
    QList<VMCarStoreRow> rows;
    const QList<QJsonObject> records = ReplyValue::records(reply);
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(fromRecord(record));
    return rows;
}
