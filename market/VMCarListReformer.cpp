#include "market/VMCarListReformer.h"

#include "market/VMCarListCell.h"
#include "market/VMCarListRow.h"

QList<QWidget *> VMCarListReformer::reformData(const QJsonObject &reply) const
{
    const QList<VMCarListCell *> cells = carCells(reply);
    return {cells.cbegin(), cells.cend()};
}

QList<VMCarListCell *> VMCarListReformer::carCells(const QJsonObject &reply) const
{
    QList<VMCarListCell *> cells;
    const QList<VMCarListRow> rows = VMCarListRow::rowsFromReply(reply);
    cells.reserve(rows.size());
    for (const VMCarListRow &row : rows)
        cells.append(VMCarListCell::cellWithRow(row));
    return cells;
}
