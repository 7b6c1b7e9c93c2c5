#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class StandinServer;

// The cars each user keeps as favourites, by `mobileNo`, in memory. The car-detail
// area starts them over when it registers; other areas read them.
class CarFavourites : public QObject
{
    Q_OBJECT
public:
    static CarFavourites &of(StandinServer &server);

    bool contains(const QString &mobileNo, const QString &carId) const;
    void add(const QString &mobileNo, const QString &carId) { m_cars[mobileNo].insert(carId); }
    void remove(const QString &mobileNo, const QString &carId);
    void clear() { m_cars.clear(); }

private:
    using QObject::QObject;
    QHash<QString, QSet<QString>> m_cars;
};
