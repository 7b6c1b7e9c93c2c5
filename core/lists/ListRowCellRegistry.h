#pragma once

#include "platform/widgets/TableView.h"

#include <QString>

// Cell kinds by name, for generic lists that show rows of reformers named to them
// (VMReformerRegistry): each area registers the cells of its rows in its registration
// function, next to their reformers, and a generic list lets its tables make them all.
class ListRowCellRegistry
{
public:
    ListRowCellRegistry() = delete;

    // A later registration of the same kind replaces the earlier one.
    static void registerKind(const QString &kind, TableView::CellFactory factory);
    template <typename Cell>
    static void registerKind(const QString &kind)
    {
        registerKind(kind, [] { return new Cell; });
    }
    // Lets `table` make a cell of every registered kind.
    static void registerKindsWith(TableView *table);
};
