/*
 * Maps each reply record to one VMManagerOrderRow through the shared rowsFromRecords helper.
 */
#include "market/VMManagerOrderCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "market/VMManagerOrderRow.h"

ListRows VMManagerOrderCellReformer::reformData(const QJsonObject &reply) const
{
    return rowsFromRecords<VMManagerOrderRow>(ReplyValue::records(reply));
}
