#pragma once

#include "core/lists/ListRow.h"

#include <QJsonObject>
#include <QList>

// Turns one page reply into rows: one per element of the reply's `data`, in order,
// each a widget-free value carrying its height and its cell kind. Reformers keep no
// state between replies; generic lists find theirs by class name (VMReformerRegistry).
class VMBaseReformer
{
public:
    virtual ~VMBaseReformer();
    virtual ListRows reformData(const QJsonObject &reply) const = 0;
};

// One row per record of the reply's `data`, made by Row::fromRecord, in order.
template <typename Row>
ListRows rowsFromRecords(const QList<QJsonObject> &records)
{
    ListRows rows;
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(std::make_shared<const Row>(Row::fromRecord(record)));
    return rows;
}
