/*
 * Turns each record of the reply's list into a shared, immutable VMUploadCarRow, keeping the
 * records in their order.
 */
#include "selling/VMUploadCarCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "selling/VMUploadCarRow.h"

ListRows VMUploadCarCellReformer::reformData(const QJsonObject &reply) const
{
    const QList<QJsonObject> records = ReplyValue::records(reply);
    ListRows rows;
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(std::make_shared<const VMUploadCarRow>(VMUploadCarRow::fromRecord(record)));
    return rows;
}
