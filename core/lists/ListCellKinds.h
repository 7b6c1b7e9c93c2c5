#pragma once

#include "platform/widgets/TableView.h"

#include <QString>

// The cells of every row kind that a generic list may be handed by reformer class name.
// Each area registers the cells of its rows next to their reformers, in its registration
// function; a list told only a reformer's name lets its table make all of them.
namespace ListCellKinds {

// A later registration of the same kind replaces the earlier one.
void registerKind(const QString &kind, TableView::CellFactory factory);
template<typename Cell>
void registerKind(const QString &kind)
{
    registerKind(kind, [] { return new Cell; });
}
// Lets `table` make cells of every kind registered so far.
void registerAll(TableView *table);

} // namespace ListCellKinds
