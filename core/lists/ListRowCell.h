#pragma once

#include "core/lists/ListRow.h"
#include "platform/widgets/TableView.h"

class QWidget;

// A cell that shows row values. The table makes it for a row coming on screen and
// shows other rows of the same kind in it as the list scrolls, so showRow() sets
// everything the cell shows.
class ListRowCell
{
public:
    virtual ~ListRowCell();
    virtual void showRow(const ListRow &row) = 0;

    // Lets `table` make cells of type Cell (a QWidget and a ListRowCell) for rows of `kind`.
    template <typename Cell>
    static void registerKind(TableView *table, const QString &kind)
    {
        table->registerCellFactory(kind, [] { return new Cell; });
    }
    // The table's cell for `row`, showing it; null when no cell kind of that name was registered.
    static QWidget *cellForRow(TableView *table, const ListRow &row);
};
