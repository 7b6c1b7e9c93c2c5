/*
 * Builds order rows from the reply's records through the shared rowsFromRecords template.
 */
#include "market/VMOrderToBuyCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "market/VMOrderToBuyRow.h"

ListRows VMOrderToBuyCellReformer::reformData(const QJsonObject &reply) const
{
    return rowsFromRecords<VMOrderToBuyRow>(ReplyValue::records(reply));
}
