/*
 * Keeps one process-wide hash of cell factories by kind, where registering inserts or replaces. A
 * table is given every factory present when it asks, so kinds registered afterwards reach only
 * tables that ask later.
 */
#include "core/lists/ListRowCellRegistry.h"

#include <QHash>

namespace {

// Filled by the areas' registration functions.
QHash<QString, TableView::CellFactory> &factories()
{
    static QHash<QString, TableView::CellFactory> table;
    return table;
}

} // namespace

void ListRowCellRegistry::registerKind(const QString &kind, TableView::CellFactory factory)
{
    factories().insert(kind, std::move(factory));
}

void ListRowCellRegistry::registerKindsWith(TableView *table)
{
    for (auto it = factories().cbegin(); it != factories().cend(); ++it)
        table->registerCellFactory(it.key(), it.value());
}
