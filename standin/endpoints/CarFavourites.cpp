#include "standin/endpoints/CarFavourites.h"

#include "standin/StandinServer.h"

CarFavourites &CarFavourites::of(StandinServer &server)
{
    auto *favourites = server.findChild<CarFavourites *>(QString(), Qt::FindDirectChildrenOnly);
    if (!favourites)
        favourites = new CarFavourites(&server);
    return *favourites;
}

bool CarFavourites::contains(const QString &mobileNo, const QString &carId) const
{
    const auto cars = m_cars.constFind(mobileNo);
    return cars != m_cars.cend() && cars->contains(carId);
}

void CarFavourites::remove(const QString &mobileNo, const QString &carId)
{
    const auto cars = m_cars.find(mobileNo);
    if (cars == m_cars.end())
        return;
    cars->remove(carId);
    if (cars->isEmpty())
        m_cars.erase(cars);
}
