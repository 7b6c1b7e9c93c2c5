#include "standin/DemoRecords.h"

namespace {
const QString idKey = QStringLiteral("id");
const QString memberKey = QStringLiteral("mobileNo");
} // namespace

void DemoRecords::index(Table &table, qint64 place, const QJsonObject &row)
{
    for (auto key = table.keys.begin(); key != table.keys.end(); ++key)
        (*key)[row.value(key.key()).toString()].insert(place);
}

void DemoRecords::unindex(Table &table, qint64 place, const QJsonObject &row)
{
    for (auto key = table.keys.begin(); key != table.keys.end(); ++key) {
        const auto value = key->find(row.value(key.key()).toString());
        if (value == key->end())
            continue;
        value->erase(place);
        if (value->empty())
            key->erase(value);
    }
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

QList<QJsonObject> DemoRecords::rowsWhere(const QString &kind, const QString &key, const QString &value) const
{
    QList<QJsonObject> found;
    const auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return found;
    auto index = table->keys.find(key);
    if (index == table->keys.end()) {
        index = table->keys.insert(key, {});
        for (const auto &[place, row] : table->rows)
            (*index)[row.value(key).toString()].insert(place);
    }
    const auto places = index->constFind(value);
    if (places == index->cend())
        return found;
    found.reserve(qsizetype(places->size()));
    for (const qint64 place : *places)
        found.append(table->rows.at(place));
    return found;
}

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

QString DemoRecords::add(const QString &kind, QJsonObject row)
{
    Table &table = m_tables[kind];
    if (table.keys.isEmpty())
        table.keys.insert(memberKey, {});
    QString id = row.value(idKey).toString();
    if (id.isEmpty()) {
        // Seeded rows may carry numbers of their own: take the next one that is free.
        do
            id = QString::number(++table.counter);
        while (table.places.contains(id));
        row.insert(idKey, id);
    }
    if (const auto existing = table.places.constFind(id); existing != table.places.cend()) {
        QJsonObject &stored = table.rows.at(*existing);
        unindex(table, *existing, stored);
        stored = row;
        index(table, *existing, stored);
        return id;
    }
    const qint64 place = table.nextPlace++;
    table.places.insert(id, place);
    table.rows.emplace(place, row);
    index(table, place, row);
    return id;
}

void DemoRecords::seed(const QString &kind, const QJsonArray &rows)
{
    for (const QJsonValue &row : rows) {
        if (row.isObject())
            add(kind, row.toObject());
    }
}

bool DemoRecords::update(const QString &kind, const QString &id, const std::function<void(QJsonObject &row)> &change)
{
    const auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return false;
    const auto place = table->places.constFind(id);
    if (place == table->places.cend())
        return false;
    QJsonObject &row = table->rows.at(*place);
    unindex(*table, *place, row);
    change(row);
    row.insert(idKey, id); // the id is the row's key: a change never moves it
    index(*table, *place, row);
    return true;
}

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
    return true;
}

qint64 DemoRecords::nextNumber(const QString &kind)
{
    return ++m_tables[kind].counter;
}
