#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The cars each user keeps as favourites, by `mobileNo`, newest last.
class CarFavourites
{
public:
    bool contains(const QString &mobileNo, const QString &carId) const;
    // The car ids of one user, in the order they were added.
    QList<QString> carsOf(const QString &mobileNo) const { return m_cars.value(mobileNo); }
    void add(const QString &mobileNo, const QString &carId);
    void remove(const QString &mobileNo, const QString &carId);
    void clear() { m_cars.clear(); }

private:
    QHash<QString, QList<QString>> m_cars;
};
