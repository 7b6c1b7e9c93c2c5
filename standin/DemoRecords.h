#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>

// The orders and records of every kind in one place: each kind ("appointmentOrder",
// "newCarBuyOrder", "quote", "washOrder", "publishedCar", "coinLog", ...) is a list of JSON
// rows in the order they were added. A row carries its `id` (text) and, when it belongs to
// a member, `mobileNo`; its other keys are what its endpoints answer, so a list endpoint can
// mostly hand rows out as they are. An area names its kinds and seeds them when it registers.
// Rows are indexed by id and by every key a caller looks rows up by (`mobileNo`, a quote's
// `carId`, ...), so a request costs the same however many rows other members have.
class DemoRecords
{
public:
    // Every row of a kind: for tests and seeding, never for a request.
    QList<QJsonObject> rows(const QString &kind) const;
    // The rows of one member, by `mobileNo`, in the order they were added.
    QList<QJsonObject> rowsOf(const QString &kind, const QString &mobileNo) const;
    // The rows whose `key` holds the text `value`, in the order they were added. The first
    // lookup by a key indexes the kind by it; later changes keep that index.
    QList<QJsonObject> rowsWhere(const QString &kind, const QString &key, const QString &value) const;
    std::optional<QJsonObject> find(const QString &kind, const QString &id) const;
    // Adds a row and returns its id; a row without an `id` gets the next number of its kind.
    QString add(const QString &kind, QJsonObject row);
    // Adds each row of `rows` (objects) as add() does.
    void seed(const QString &kind, const QJsonArray &rows);
    // Changes the row `id` of `kind` in place; false when there is none.
    bool update(const QString &kind, const QString &id, const std::function<void(QJsonObject &row)> &change);
    bool remove(const QString &kind, const QString &id);
    // 1, 2, 3, ... per kind, for numbering orders; never repeats until clear().
    qint64 nextNumber(const QString &kind);
    void clear() { m_tables.clear(); }

private:
    using Places = std::set<qint64>;
    struct Table
    {
        std::map<qint64, QJsonObject> rows;         // by place: the order of adding
        QHash<QString, qint64> places;               // id -> place
        QHash<QString, QHash<QString, Places>> keys; // indexed key -> its text -> places
        qint64 nextPlace = 0;
        qint64 counter = 0;
    };
    static void index(Table &table, qint64 place, const QJsonObject &row);
    static void unindex(Table &table, qint64 place, const QJsonObject &row);

    // Indexes grow on lookups, which are const for the callers.
    mutable QHash<QString, Table> m_tables;
};
