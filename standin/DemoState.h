#pragma once

#include "standin/DemoCars.h"
#include "standin/DemoMembers.h"
#include "standin/DemoRecords.h"
#include "standin/endpoints/CarFavourites.h"
#include "standin/endpoints/PayableOrders.h"

#include <QHash>
#include <QString>

// Everything the stand-in remembers between requests, in one object the server owns and
// starts over on reset(): favourites, login codes, payable orders, coin balances, and the
// orders and records of every kind (DemoRecords). The demo cars are read once and kept.
// An endpoint file reaches it through server.state(); a new kind of order or record is a
// new kind name in records(), seeded from its data file when its area registers.
class DemoState
{
public:
    explicit DemoState(const QJsonArray &cars)
        : m_cars(cars)
    {
    }

    const DemoCars &cars() const { return m_cars; }
    CarFavourites &favourites() { return m_favourites; }
    // The code last sent to each number; a login spends it.
    QHash<QString, QString> &loginCodes() { return m_loginCodes; }
    PayableOrders &payableOrders() { return m_payableOrders; }
    DemoMembers &members() { return m_members; }
    DemoRecords &records() { return m_records; }

    // Everything but the cars starts over.
    void reset();

private:
    const DemoCars m_cars;
    CarFavourites m_favourites;
    QHash<QString, QString> m_loginCodes;
    PayableOrders m_payableOrders;
    DemoMembers m_members;
    DemoRecords m_records;
};
