/*
 * Asks the table for a reusable cell of the row's kind and fills it only when it is a ListRowCell.
 */
#include "core/lists/ListRowCell.h"

#include <QWidget>

ListRowCell::~ListRowCell() = default;

QWidget *ListRowCell::cellForRow(TableView *table, const ListRow &row)
{
    QWidget *cell = table->dequeueReusableCell(row.cellKind());
    if (auto *shows = dynamic_cast<ListRowCell *>(cell))
        shows->showRow(row);
    return cell;
}
