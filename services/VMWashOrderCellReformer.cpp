/*
 * Reads the records of an order-list page and makes one wash-kind service-order row from each
 * record.
 */
#include "services/VMWashOrderCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "services/VMServiceOrderRow.h"

ListRows VMWashOrderCellReformer::reformData(const QJsonObject &reply) const
{
    const QList<QJsonObject> records = ReplyValue::records(reply);
    ListRows rows;
    // Each record yields exactly one row, so reserving the record count avoids regrowth.
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(std::make_shared<const VMServiceOrderRow>(
            VMServiceOrderRow::fromRecord(VMServiceOrderRow::Kind::Wash, record)));
    return rows;
}
