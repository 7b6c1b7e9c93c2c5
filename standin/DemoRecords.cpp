#include "standin/DemoRecords.h"

namespace {
const QString idKey = QStringLiteral("id");
}

QList<QJsonObject> DemoRecords::rows(const QString &kind) const
{
    return m_tables.value(kind).rows;
}

QList<QJsonObject> DemoRecords::rowsOf(const QString &kind, const QString &mobileNo) const
{
    QList<QJsonObject> found;
    const auto table = m_tables.constFind(kind);
    if (table == m_tables.cend())
        return found;
    for (const QJsonObject &row : table->rows) {
        if (row.value(QStringLiteral("mobileNo")).toString() == mobileNo)
            found.append(row);
    }
    return found;
}

std::optional<QJsonObject> DemoRecords::find(const QString &kind, const QString &id) const
{
    const auto table = m_tables.constFind(kind);
    if (table == m_tables.cend())
        return std::nullopt;
    const auto position = table->index.constFind(id);
    if (position == table->index.cend())
        return std::nullopt;
    return table->rows.at(*position);
}

QString DemoRecords::add(const QString &kind, QJsonObject row)
{
    Table &table = m_tables[kind];
    QString id = row.value(idKey).toString();
    if (id.isEmpty()) {
        // Seeded rows may carry numbers of their own: take the next one that is free.
        do
            id = QString::number(++table.counter);
        while (table.index.contains(id));
        row.insert(idKey, id);
    }
    if (const auto existing = table.index.constFind(id); existing != table.index.cend()) {
        table.rows[*existing] = row;
        return id;
    }
    table.index.insert(id, table.rows.size());
    table.rows.append(row);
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
    const auto position = table->index.constFind(id);
    if (position == table->index.cend())
        return false;
    QJsonObject &row = table->rows[*position];
    change(row);
    row.insert(idKey, id); // the id is the row's key: a change never moves it
    return true;
}

bool DemoRecords::remove(const QString &kind, const QString &id)
{
    const auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return false;
    const auto position = table->index.constFind(id);
    if (position == table->index.cend())
        return false;
    table->rows.removeAt(*position);
    table->index.clear();
    for (qsizetype i = 0; i < table->rows.size(); ++i)
        table->index.insert(table->rows.at(i).value(idKey).toString(), i);
    return true;
}

qint64 DemoRecords::nextNumber(const QString &kind)
{
    return ++m_tables[kind].counter;
}
