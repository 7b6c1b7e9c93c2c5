#include "standin/endpoints/CarFavourites.h"

bool CarFavourites::contains(const QString &mobileNo, const QString &carId) const
{
    const auto cars = m_cars.constFind(mobileNo);
    return cars != m_cars.cend() && cars->contains(carId);
}

void CarFavourites::add(const QString &mobileNo, const QString &carId)
{
    QList<QString> &cars = m_cars[mobileNo];
    if (!cars.contains(carId))
        cars.append(carId);
}

void CarFavourites::remove(const QString &mobileNo, const QString &carId)
{
    const auto cars = m_cars.find(mobileNo);
    if (cars == m_cars.end())
        return;
    cars->removeAll(carId);
    if (cars->isEmpty())
        m_cars.erase(cars);
}
