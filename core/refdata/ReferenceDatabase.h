#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One of the shipped SQLite databases, opened read-only for a single query and closed
// again. Arguments are bound to the statement's "?" parameters, never pasted into it.
class ReferenceDatabase
{
public:
    // A result row: the selected columns in order, none for NULL.
    using Row = QList<std::optional<QString>>;

    // A file name among the app's resources, such as "cars.db".
    explicit ReferenceDatabase(const QString &fileName);
    // cars.db: brands, series, models and regions.
    static const ReferenceDatabase &cars();

    // Calls `row` for each result row. False when the file cannot be opened or the
    // statement fails; rows already handed over stay handed over.
    bool query(const char *statement, const QStringList &arguments, const std::function<void(const Row &)> &row) const;

private:
    QString m_fileName;
};
