#include "core/lists/ListCellKinds.h"

#include "core/lists/ListRowCellRegistry.h"

// One store of cell kinds: the generic list makes the cells of both names.
namespace ListCellKinds {

void registerKind(const QString &kind, TableView::CellFactory factory)
{
    ListRowCellRegistry::registerKind(kind, std::move(factory));
}

void registerAll(TableView *table)
{
    ListRowCellRegistry::registerKindsWith(table);
}

} // namespace ListCellKinds
