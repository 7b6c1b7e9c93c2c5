#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The demo cars (data/cars.json): read once when the server starts and never changed,
// so a reset keeps them. In file order, and by `carid`.
class DemoCars
{
public:
    DemoCars() = default;
    explicit DemoCars(const QJsonArray &records);

    const QList<QJsonObject> &all() const { return m_cars; }
    // The car with this id; null when there is none.
    const QJsonObject *find(const QString &carId) const;
    bool contains(const QString &carId) const { return m_index.contains(carId); }

private:
    QList<QJsonObject> m_cars;
    QHash<QString, qsizetype> m_index;
};
