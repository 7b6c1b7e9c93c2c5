#pragma once

#include <QList>
#include <QString>

#include <memory>

// One row of a list as plain data, made from a server reply by a reformer: what the
// row shows, its height and the kind of cell that shows it. Rows are made once and
// never change; screens and tables share them.
struct ListRow
{
    ListRow() = default;
    ListRow(const ListRow &) = default;
    ListRow &operator=(const ListRow &) = default;
    virtual ~ListRow();

    virtual double cellHeight() const = 0;
    // The cell kind registered with the table (ListRowCell::registerKind).
    virtual QString cellKind() const = 0;
};

using ListRows = QList<std::shared_ptr<const ListRow>>;

// The row as its own type, or null when it is another kind of row.
template <typename Row>
const Row *listRowAs(const std::shared_ptr<const ListRow> &row)
{
    return dynamic_cast<const Row *>(row.get());
}
