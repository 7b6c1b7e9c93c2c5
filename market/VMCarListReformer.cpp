/*
 * Builds one shared, immutable VMCarListRow for each record that ReplyValue::records finds in the
 * reply. The rows keep the records' order.
 */
#include "market/VMCarListReformer.h"

#include "core/lists/ReplyValue.h"
#include "market/VMCarListRow.h"

ListRows VMCarListReformer::reformData(const QJsonObject &reply) const
{
    const QList<QJsonObject> records = ReplyValue::records(reply);
    ListRows rows;
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(std::make_shared<const VMCarListRow>(VMCarListRow::fromRecord(record)));
    return rows;
}
