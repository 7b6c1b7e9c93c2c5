#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class StateStore;

// The orders and records of every kind in one place: each kind ("appointmentOrder",
// "newCarBuyOrder", "quote", "washOrder", "publishedCar", "coinLog", ...) is a list of JSON
// rows in the order they were added. A row carries its `id` (text) and, when it belongs to
// a member, `mobileNo`; its other keys are what its endpoints answer, so a list endpoint can
// mostly hand rows out as they are. An area names its kinds and seeds them when it registers.
// Rows are indexed by id and by every key a caller looks rows up by (`mobileNo`, a quote's
// `carId`, ...), or by a value an area derives from a row (addIndex), so a request costs the
// same however many rows other members have, and a page of one member's rows the same however
// many that member has.
// Once attached to a StateStore, each change is written through to it.
class DemoRecords
{
public:
    using Derive = std::function<QString(const QJsonObject &row)>;

    // Every row of a kind: for tests and seeding, never for a request.
    QList<QJsonObject> rows(const QString &kind) const;
    // The rows of one member, by `mobileNo`, in the order they were added.
    QList<QJsonObject> rowsOf(const QString &kind, const QString &mobileNo) const;
    // The rows whose `key` holds the text `value` (or, for an index added by addIndex(), whose
    // derived value is `value`), in the order they were added. The first lookup by a key
    // indexes the kind by it; later changes keep that index.
    QList<QJsonObject> rowsWhere(const QString &kind, const QString &key, const QString &value) const;
    // Of the rows rowsWhere() would give, newest first, `count` from `offset` on: one page,
    // costing the same however many rows match.
    QList<QJsonObject> newestWhere(const QString &kind, const QString &key, const QString &value, qint64 offset,
                                   qint64 count) const;
    qsizetype countWhere(const QString &kind, const QString &key, const QString &value) const;
    // Indexes `kind` by what `derive` makes of each row, under `name` (a name no row uses as a key).
    void addIndex(const QString &kind, const QString &name, Derive derive);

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
    // Forgets every row and index.
    void clear() { m_tables.clear(); }

    // Writes every row into `store`, or replaces every row with the store's, keeping the indexes.
    void save(StateStore &store) const;
    // Empty, or what could not be read (a row that is not a JSON object, a failed query).
    QString load(StateStore &store);
    // Changes from now on are written to `store` (none when null).
    void attach(StateStore *store) { m_store = store; }

private:
    using Places = std::vector<qint64>; // ascending
    struct Index
    {
        Derive derive;
        QHash<QString, Places> places; // derived value -> places
    };
    struct Table
    {
        std::map<qint64, QJsonObject> rows; // by place: the order of adding
        QHash<QString, qint64> places;      // id -> place
        QHash<QString, Index> indexes;      // by key or index name
        qint64 nextPlace = 0;
        qint64 counter = 0;
    };
    static void index(Table &table, qint64 place, const QJsonObject &row);
    static void unindex(Table &table, qint64 place, const QJsonObject &row);
    static void insertPlace(Places &places, qint64 place);
    static void erasePlace(Places &places, qint64 place);
    Table &table(const QString &kind);
    const Places *placesWhere(const QString &kind, const QString &key, const QString &value) const;
    static void place(Table &table, const QString &id, qint64 place, const QJsonObject &row);
    void write(const QString &kind, const QString &id, qint64 place, const QJsonObject &row);
    void writeCounter(const QString &kind, qint64 value);

    // Indexes grow on lookups, which are const for the callers.
    mutable QHash<QString, Table> m_tables;
    StateStore *m_store = nullptr;
};
