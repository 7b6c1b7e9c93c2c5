/*
 * Keeps each kind's rows in a map keyed by place, a number that only grows, so map order is the
 * order of adding. Beside it, an id-to-place hash and any number of indexes map a derived text to
 * an ascending vector of places. add(), update() and remove() keep every index in step and, when a
 * store is attached, write the change through. Lookups build a missing index on first use. save()
 * and load() move whole tables to and from a store, keeping the registered indexes.
 */
#include "standin/DemoRecords.h"

#include "standin/StateStore.h"

#include <QJsonDocument>
#include <QSqlError>

#include <algorithm>

namespace {
const QString idKey = QStringLiteral("id");
const QString memberKey = QStringLiteral("mobileNo");

// A missing or non-text value gives empty text, so such rows are indexed together under "".
DemoRecords::Derive keyOf(const QString &key)
{
    return [key](const QJsonObject &row) { return row.value(key).toString(); };
}
} // namespace

// Places stay ascending and unique: a place already present is not inserted again.
void DemoRecords::insertPlace(Places &places, qint64 place)
{
    // New rows take the highest place: almost always an append.
    if (places.empty() || places.back() < place)
        places.push_back(place);
    else if (const auto at = std::lower_bound(places.begin(), places.end(), place); at == places.end() || *at != place)
        places.insert(at, place);
}

// A place that is not present leaves the vector as it is.
void DemoRecords::erasePlace(Places &places, qint64 place)
{
    const auto at = std::lower_bound(places.begin(), places.end(), place);
    if (at != places.end() && *at == place)
        places.erase(at);
}

// Every index of the table, including ones added later by name or lookup, gets the row.
void DemoRecords::index(Table &table, qint64 place, const QJsonObject &row)
{
    for (Index &index : table.indexes)
        insertPlace(index.places[index.derive(row)], place);
}

// A bucket left empty is dropped, so countWhere() and placesWhere() see no value that no row
// holds.
void DemoRecords::unindex(Table &table, qint64 place, const QJsonObject &row)
{
    for (Index &index : table.indexes) {
        const auto value = index.places.find(index.derive(row));
        if (value == index.places.end())
            continue;
        erasePlace(*value, place);
        if (value->empty())
            index.places.erase(value);
    }
}

// Creates the kind on first use and always gives it the `mobileNo` index that rowsOf() relies on.
DemoRecords::Table &DemoRecords::table(const QString &kind)
{
    Table &table = m_tables[kind];
    if (!table.indexes.contains(memberKey))
        table.indexes.insert(memberKey, {keyOf(memberKey), {}});
    return table;
}

void DemoRecords::addIndex(const QString &kind, const QString &name, Derive derive)
{
    Table &kindTable = table(kind);
    Index index{std::move(derive), {}};
    // Existing rows are indexed now; rows added later are indexed by index().
    for (const auto &[place, row] : kindTable.rows)
        insertPlace(index.places[index.derive(row)], place);
    kindTable.indexes.insert(name, std::move(index));
}

QList<QJsonObject> DemoRecords::rows(const QString &kind) const
{
    QList<QJsonObject> all;
    const auto table = m_tables.constFind(kind);
    if (table == m_tables.cend())
        return all;
    all.reserve(qsizetype(table->rows.size()));
    for (const auto &[place, row] : table->rows)
        all.append(row);
    return all;
}

QList<QJsonObject> DemoRecords::rowsOf(const QString &kind, const QString &mobileNo) const
{
    return rowsWhere(kind, memberKey, mobileNo);
}

// Null when the kind has never been touched or no row has the value. An unknown key is indexed on
// the spot by scanning every row once, and from then on add(), update() and remove() keep that
// index.
const DemoRecords::Places *DemoRecords::placesWhere(const QString &kind, const QString &key, const QString &value) const
{
    const auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return nullptr;
    auto index = table->indexes.find(key);
    if (index == table->indexes.end()) {
        index = table->indexes.insert(key, {keyOf(key), {}});
        for (const auto &[place, row] : table->rows)
            insertPlace(index->places[index->derive(row)], place);
    }
    const auto places = index->places.constFind(value);
    return places == index->places.cend() ? nullptr : &*places;
}

QList<QJsonObject> DemoRecords::rowsWhere(const QString &kind, const QString &key, const QString &value) const
{
    QList<QJsonObject> found;
    const Places *places = placesWhere(kind, key, value);
    if (!places)
        return found;
    // The kind is known to exist here, as placesWhere() found it.
    const Table &table = m_tables[kind];
    found.reserve(qsizetype(places->size()));
    for (const qint64 place : *places)
        found.append(table.rows.at(place));
    return found;
}

QList<QJsonObject> DemoRecords::newestWhere(const QString &kind, const QString &key, const QString &value,
                                            qint64 offset, qint64 count) const
{
    QList<QJsonObject> found;
    const Places *places = placesWhere(kind, key, value);
    if (!places || offset < 0 || count <= 0)
        return found;
    const Table &table = m_tables[kind];
    const qint64 size = qint64(places->size());
    // Walks back from the newest match: with 10 matches, offset 2 and count 3, i runs 7, 6, 5 and
    // stops above 4.
    for (qint64 i = size - 1 - offset; i >= 0 && i > size - 1 - offset - count; --i)
        found.append(table.rows.at((*places)[size_t(i)]));
    return found;
}

qsizetype DemoRecords::countWhere(const QString &kind, const QString &key, const QString &value) const
{
    const Places *places = placesWhere(kind, key, value);
    return places ? qsizetype(places->size()) : 0;
}

// A lookup by id alone, never building an index.
std::optional<QJsonObject> DemoRecords::find(const QString &kind, const QString &id) const
{
    const auto table = m_tables.constFind(kind);
    if (table == m_tables.cend())
        return std::nullopt;
    const auto place = table->places.constFind(id);
    if (place == table->places.cend())
        return std::nullopt;
    return table->rows.at(*place);
}

void DemoRecords::place(Table &table, const QString &id, qint64 at, const QJsonObject &row)
{
    table.places.insert(id, at);
    table.rows.emplace(at, row);
    // Taking the maximum keeps new places after the highest loaded one, even when loaded places
    // have gaps.
    table.nextPlace = qMax(table.nextPlace, at + 1);
    index(table, at, row);
}

QString DemoRecords::add(const QString &kind, QJsonObject row)
{
    Table &kindTable = table(kind);
    QString id = row.value(idKey).toString();
    // With ids "1" and "2" already seeded and the counter at 0, the loop tries 1 and 2 and settles
    // on "3".
    if (id.isEmpty()) {
        // Seeded rows may carry numbers of their own: take the next one that is free.
        do
            id = QString::number(++kindTable.counter);
        while (kindTable.places.contains(id));
        row.insert(idKey, id);
        writeCounter(kind, kindTable.counter);
    }
    // An id already present replaces that row at its old place, so it keeps its position in every
    // listing.
    if (const auto existing = kindTable.places.constFind(id); existing != kindTable.places.cend()) {
        QJsonObject &stored = kindTable.rows.at(*existing);
        unindex(kindTable, *existing, stored);
        stored = row;
        index(kindTable, *existing, stored);
        write(kind, id, *existing, stored);
        return id;
    }
    // A new id takes the next place, after every row so far.
    const qint64 at = kindTable.nextPlace;
    place(kindTable, id, at, row);
    write(kind, id, at, row);
    return id;
}

void DemoRecords::seed(const QString &kind, const QJsonArray &rows)
{
    for (const QJsonValue &row : rows) {
        if (row.isObject())
            add(kind, row.toObject());
    }
}

// The change may alter any key but `id`; each index is moved only where its derived value differs.
bool DemoRecords::update(const QString &kind, const QString &id, const std::function<void(QJsonObject &row)> &change)
{
    const auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return false;
    const auto place = table->places.constFind(id);
    if (place == table->places.cend())
        return false;
    const qint64 at = *place;
    QJsonObject &row = table->rows.at(at);
    // Only the indexes whose value changes move: a member's index of thousands stays as it is.
    QHash<QString, QString> before;
    for (auto index = table->indexes.cbegin(); index != table->indexes.cend(); ++index)
        before.insert(index.key(), index->derive(row));
    change(row);
    row.insert(idKey, id); // the id is the row's key: a change never moves it
    for (auto index = table->indexes.begin(); index != table->indexes.end(); ++index) {
        const QString old = before.value(index.key());
        const QString now = index->derive(row);
        if (old == now)
            continue;
        if (const auto value = index->places.find(old); value != index->places.end()) {
            // The row leaves its old bucket, and an emptied bucket is dropped as in unindex().
            erasePlace(*value, at);
            if (value->empty())
                index->places.erase(value);
        }
        insertPlace(index->places[now], at);
    }
    write(kind, id, at, row);
    return true;
}

// nextPlace is left alone, so a removed place is never handed out again.
bool DemoRecords::remove(const QString &kind, const QString &id)
{
    const auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return false;
    const auto place = table->places.constFind(id);
    if (place == table->places.cend())
        return false;
    const qint64 at = *place;
    unindex(*table, at, table->rows.at(at));
    table->rows.erase(at);
    table->places.remove(id);
    if (m_store)
        m_store->run(QStringLiteral("DELETE FROM records WHERE kind = ? AND id = ?"), {kind, id});
    return true;
}

// Shares the counter that add() draws automatic ids from, so the two never hand out the same
// number for one kind.
qint64 DemoRecords::nextNumber(const QString &kind)
{
    const qint64 number = ++table(kind).counter;
    writeCounter(kind, number);
    return number;
}

// The place is stored with the row so that load() can restore the order of adding.
void DemoRecords::write(const QString &kind, const QString &id, qint64 at, const QJsonObject &row)
{
    if (m_store) {
        m_store->run(QStringLiteral("INSERT OR REPLACE INTO records(kind, id, place, row) VALUES(?, ?, ?, ?)"),
                     {kind, id, at, QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact))});
    }
}

void DemoRecords::writeCounter(const QString &kind, qint64 value)
{
    if (m_store)
        m_store->run(QStringLiteral("INSERT OR REPLACE INTO counters(kind, value) VALUES(?, ?)"), {kind, value});
}

void DemoRecords::save(StateStore &store) const
{
    for (auto table = m_tables.cbegin(); table != m_tables.cend(); ++table) {
        // The id-to-place hash drives the loop, and the row is fetched by its place.
        for (auto id = table->places.cbegin(); id != table->places.cend(); ++id) {
            store.run(QStringLiteral("INSERT OR REPLACE INTO records(kind, id, place, row) VALUES(?, ?, ?, ?)"),
                      {table.key(), id.key(), *id,
                       QString::fromUtf8(QJsonDocument(table->rows.at(*id)).toJson(QJsonDocument::Compact))});
        }
        // Each kind's counter is written even when the kind has no rows, so numbering resumes
        // where it stopped.
        store.run(QStringLiteral("INSERT OR REPLACE INTO counters(kind, value) VALUES(?, ?)"),
                  {table.key(), table->counter});
    }
}

QString DemoRecords::load(StateStore &store)
{
    // Tables are emptied rather than dropped, so indexes registered with addIndex() keep their
    // derive functions.
    for (Table &kindTable : m_tables) {
        kindTable.rows.clear();
        kindTable.places.clear();
        kindTable.nextPlace = 0;
        kindTable.counter = 0;
        for (Index &index : kindTable.indexes)
            index.places.clear();
    }
    // The row as its UTF-8 bytes, straight to the JSON parser.
    QSqlQuery rows =
        store.select(QStringLiteral("SELECT kind, id, place, CAST(row AS BLOB) FROM records ORDER BY place"));
    // A query that could not run at all is reported before any row is read.
    if (!rows.isActive())
        return QStringLiteral("the records: %1").arg(rows.lastError().text());
    QString kind;
    Table *kindTable = nullptr;
    while (rows.next()) {
        // Rows come ordered by place across every kind, so the table is looked up again only when
        // the kind changes.
        if (!kindTable || rows.value(0).toString() != kind) {
            kind = rows.value(0).toString();
            kindTable = &table(kind);
        }
        QJsonParseError error;
        const QJsonDocument row = QJsonDocument::fromJson(rows.value(3).toByteArray(), &error);
        // Loading stops at the first row that is not an object, and the message names its id and
        // kind.
        if (!row.isObject())
            return QStringLiteral("record %1 of %2 is not a JSON object").arg(rows.value(1).toString(), kind);
        place(*kindTable, rows.value(1).toString(), rows.value(2).toLongLong(), row.object());
    }
    // A query that fails partway ends the loop like a normal end, so it is checked here.
    if (rows.lastError().isValid())
        return QStringLiteral("the records: %1").arg(rows.lastError().text());
    // Counters are read after the rows, so a kind with a counter but no rows still gets a table.
    QSqlQuery counters = store.select(QStringLiteral("SELECT kind, value FROM counters"));
    while (counters.next())
        table(counters.value(0).toString()).counter = counters.value(1).toLongLong();
    return {};
}
