/*
 * Builds quote rows from the reply's records through the shared rowsFromRecords template.
 */
#include "market/VMQuotePriceCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "market/VMQuotePriceRow.h"

ListRows VMQuotePriceCellReformer::reformData(const QJsonObject &reply) const
{
    return rowsFromRecords<VMQuotePriceRow>(ReplyValue::records(reply));
}
