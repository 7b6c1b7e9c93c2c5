#include "market/VMCarListReformer.h"

#include "market/VMCarListRow.h"

ListRows VMCarListReformer::reformData(const QJsonObject &reply) const
{
    const QList<VMCarListRow> rows = VMCarListRow::rowsFromReply(reply);
    ListRows shared;
    shared.reserve(rows.size());
    for (const VMCarListRow &row : rows)
        shared.append(std::make_shared<const VMCarListRow>(row));
    return shared;
}
