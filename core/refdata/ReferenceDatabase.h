#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One of the shipped SQLite databases, opened read-only at the first query and kept open
// with its prepared statements for the life of the process (opened anew only when the
// resources folder moves). Arguments are bound to the statement's "?" parameters, never
// pasted into it. Safe to query from any thread.
class ReferenceDatabase
{
public:
    // A result row: the selected columns in order, none for NULL.
    using Row = QList<std::optional<QString>>;

    // A file name among the app's resources, such as "cars.db".
    explicit ReferenceDatabase(const QString &fileName);
    ~ReferenceDatabase();
    ReferenceDatabase(const ReferenceDatabase &) = delete;
    ReferenceDatabase &operator=(const ReferenceDatabase &) = delete;
    // cars.db: brands, series, models and regions.
    static const ReferenceDatabase &cars();

    // Calls `row` for each result row. False when the file cannot be opened or the
    // statement fails; rows already handed over stay handed over.
    bool query(const char *statement, const QStringList &arguments, const std::function<void(const Row &)> &row) const;

private:
    class Connection;

    QString m_fileName;
    mutable QRecursiveMutex m_mutex;
    mutable std::shared_ptr<Connection> m_connection;
};
