#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The orders and records of every kind in one place: each kind ("appointmentOrder",
// "newCarBuyOrder", "quote", "washOrder", "publishedCar", "coinLog", ...) is a list of JSON
// rows in the order they were added. A row carries its `id` (text) and, when it belongs to
// a member, `mobileNo`; its other keys are what its endpoints answer, so a list endpoint can
// mostly hand rows out as they are. An area names its kinds and seeds them when it registers.
class DemoRecords
{
public:
    QList<QJsonObject> rows(const QString &kind) const;
    // The rows of one member, by `mobileNo`.
    QList<QJsonObject> rowsOf(const QString &kind, const QString &mobileNo) const;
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
    struct Table
    {
        QList<QJsonObject> rows;
        QHash<QString, qsizetype> index; // id -> position in rows
        qint64 counter = 0;
    };
    QHash<QString, Table> m_tables;
};
