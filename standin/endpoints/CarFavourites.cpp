/*
 * Keeps each member's favourite car ids in memory. Once a store is attached, each add and remove
 * is mirrored as a row of the favourites table. Every row carries a place number, so load rebuilds
 * each list in the order the cars were added.
 */
#include "standin/endpoints/CarFavourites.h"

#include "standin/StateStore.h"

namespace {
const QString insertRow = QStringLiteral("INSERT OR REPLACE INTO favourites(mobileNo, carId, place) VALUES(?, ?, ?)");
}

bool CarFavourites::contains(const QString &mobileNo, const QString &carId) const
{
    const auto cars = m_cars.constFind(mobileNo);
    return cars != m_cars.cend() && cars->contains(carId);
}

void CarFavourites::add(const QString &mobileNo, const QString &carId)
{
    QList<QString> &cars = m_cars[mobileNo];
    if (cars.contains(carId))
        return;
    cars.append(carId);
    // Place only grows and is not reused after removals, so a newly added car always sorts after
    // every earlier one.
    const qint64 place = m_nextPlace++;
    if (m_store)
        m_store->run(insertRow, {mobileNo, carId, place});
}

void CarFavourites::remove(const QString &mobileNo, const QString &carId)
{
    const auto cars = m_cars.find(mobileNo);
    if (cars == m_cars.end())
        return;
    cars->removeAll(carId);
    if (cars->isEmpty())
        m_cars.erase(cars);
    if (m_store)
        m_store->run(QStringLiteral("DELETE FROM favourites WHERE mobileNo = ? AND carId = ?"), {mobileNo, carId});
}

void CarFavourites::save(StateStore &store) const
{
    // Places are renumbered from 0 here. Members follow hash order, but each member's cars keep
    // their own order.
    qint64 place = 0;
    for (auto cars = m_cars.cbegin(); cars != m_cars.cend(); ++cars) {
        for (const QString &carId : *cars)
            store.run(insertRow, {cars.key(), carId, place++});
    }
}

void CarFavourites::load(StateStore &store)
{
    m_cars.clear();
    m_nextPlace = 0;
    QSqlQuery rows = store.select(QStringLiteral("SELECT mobileNo, carId, place FROM favourites ORDER BY place"));
    while (rows.next()) {
        m_cars[rows.value(0).toString()].append(rows.value(1).toString());
        // Continues one past the highest place read: places 0, 3 and 7 leave the next at 8.
        m_nextPlace = qMax(m_nextPlace, rows.value(2).toLongLong() + 1);
    }
}
