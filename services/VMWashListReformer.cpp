/*
 * Builds wash-service rows from a reply, and wraps each one as a shared, immutable list row.
 */
#include "services/VMWashListReformer.h"

#include "services/VMWashServiceRow.h"

ListRows VMWashListReformer::reformData(const QJsonObject &reply) const
{
    ListRows rows;
    // Each row is copied into its own shared pointer, separate from the values returned by
    // serviceRows.
    for (const VMWashServiceRow &row : serviceRows(reply))
        rows.append(std::make_shared<const VMWashServiceRow>(row));
    return rows;
}

QList<VMWashServiceRow> VMWashListReformer::serviceRows(const QJsonObject &reply) const
{
    return VMWashServiceRow::rowsFromReply(reply);
}
