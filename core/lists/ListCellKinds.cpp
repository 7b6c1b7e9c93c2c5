#include "core/lists/ListCellKinds.h"

#include <QHash>

namespace ListCellKinds {

namespace {

QHash<QString, TableView::CellFactory> &factories()
{
    static QHash<QString, TableView::CellFactory> kinds;
    return kinds;
}

} // namespace

void registerKind(const QString &kind, TableView::CellFactory factory)
{
    factories().insert(kind, std::move(factory));
}

void registerAll(TableView *table)
{
    for (auto kind = factories().cbegin(); kind != factories().cend(); ++kind)
        table->registerCellFactory(kind.key(), kind.value());
}

} // namespace ListCellKinds
