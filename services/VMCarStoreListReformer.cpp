/*
 * Adapts the rows parsed by VMCarStoreRow to the generic list reformer: reformData wraps each row
 * in a shared pointer to const, while storeRows hands back plain copies for VMCarStoreList.
 */
#include "services/VMCarStoreListReformer.h"

#include "services/VMCarStoreRow.h"

ListRows VMCarStoreListReformer::reformData(const QJsonObject &reply) const
{
    ListRows rows;
    for (const VMCarStoreRow &row : storeRows(reply))
        rows.append(std::make_shared<const VMCarStoreRow>(row));
    return rows;
}

QList<VMCarStoreRow> VMCarStoreListReformer::storeRows(const QJsonObject &reply) const
{
    return VMCarStoreRow::rowsFromReply(reply);
}
