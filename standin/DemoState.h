#pragma once

#include "standin/DemoCars.h"
#include "standin/DemoCatalog.h"
#include "standin/DemoMembers.h"
#include "standin/DemoRecords.h"
#include "standin/endpoints/CarFavourites.h"
#include "standin/endpoints/PayableOrders.h"

#include <QHash>
#include <QString>

// Everything the stand-in remembers between requests, in one object the server owns and
// starts over on reset(): favourites, login codes, payable orders, coin balances, and the
// orders and records of every kind (DemoRecords). The demo cars and the model catalogue
// are read once and kept.
// An endpoint file reaches it through server.state(); a new kind of order or record is a
// new kind name in records(), seeded from its data file when its area registers.
class DemoState
{
public:
    DemoState(const QJsonArray &cars, const QJsonValue &catalog)
        : m_cars(cars)
        , m_catalog(catalog)
    {
    }

    const DemoCars &cars() const { return m_cars; }
    const DemoCatalog &catalog() const { return m_catalog; }
    CarFavourites &favourites() { return m_favourites; }
    // The code last sent to each number; a login spends it.
    QHash<QString, QString> &loginCodes() { return m_loginCodes; }
    PayableOrders &payableOrders() { return m_payableOrders; }
    DemoMembers &members() { return m_members; }
    DemoRecords &records() { return m_records; }

    // Everything but the cars and the catalogue starts over.
    void reset();

private:
    const DemoCars m_cars;
    const DemoCatalog m_catalog;
    CarFavourites m_favourites;
    QHash<QString, QString> m_loginCodes;
    PayableOrders m_payableOrders;
    DemoMembers m_members;
    DemoRecords m_records;
};
