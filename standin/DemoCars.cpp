/*
 * Indexes car records by `carid` and keeps them in file order. A numeric id becomes its shortest
 * decimal text, so 7 and "7" give the same key. A record with an empty id, or an id already seen,
 * is skipped, so the first one wins.
 */
#include "standin/DemoCars.h"

#include <QLocale>

DemoCars::DemoCars(const QJsonArray &records)
{
    for (const QJsonValue &value : records) {
        const QJsonObject car = value.toObject();
        const QJsonValue id = car.value(QStringLiteral("carid"));
        const QString carId =
            id.isDouble() ? QString::number(id.toDouble(), 'f', QLocale::FloatingPointShortest) : id.toString();
        if (carId.isEmpty() || m_index.contains(carId))
            continue;
        m_index.insert(carId, m_cars.size());
        m_cars.append(car);
    }
}

const QJsonObject *DemoCars::find(const QString &carId) const
{
    const auto found = m_index.constFind(carId);
    // The pointer points into m_cars, so it stays valid only while this object lives.
    return found == m_index.cend() ? nullptr : &m_cars.at(*found);
}
