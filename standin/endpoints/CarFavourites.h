#pragma once

#include <QHash>
#include <QList>
#include <QString>

class StateStore;

// The cars each user keeps as favourites, by `mobileNo`, newest last. Once attached to a
// StateStore, each change is written through to it.
class CarFavourites
{
public:
    bool contains(const QString &mobileNo, const QString &carId) const;
    // The car ids of one user, in the order they were added.
    QList<QString> carsOf(const QString &mobileNo) const { return m_cars.value(mobileNo); }
    void add(const QString &mobileNo, const QString &carId);
    void remove(const QString &mobileNo, const QString &carId);
    void clear() { m_cars.clear(); }

    void save(StateStore &store) const;
    void load(StateStore &store);
    void attach(StateStore *store) { m_store = store; }

private:
    QHash<QString, QList<QString>> m_cars;
    qint64 m_nextPlace = 0;
    StateStore *m_store = nullptr;
};
