#pragma once

#include "standin/DemoCars.h"
#include "standin/DemoCatalog.h"
#include "standin/DemoMembers.h"
#include "standin/DemoRecords.h"
#include "standin/StateStore.h"
#include "standin/endpoints/CarFavourites.h"
#include "standin/endpoints/LoginCodes.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/payservice/PayServices.h"

#include <QString>

#include <functional>

// Everything the stand-in remembers between requests, in one object the server owns:
// favourites, login codes, payable orders, coin balances, and the orders and records of every
// kind (DemoRecords). The demo cars and the model catalogue are read once and kept.
// What users do is kept in its StateStore (a file named by --state, or memory): the areas seed
// the demo rows when they register, and settle() then either writes them into a fresh store
// or, when the store already holds a state, takes that state in their place. From then on
// each change is written through.
// An endpoint file reaches it through server.state(); a new kind of order or record is a
// new kind name in records(), seeded from its data file when its area registers.
class DemoState
{
public:
    // An empty `stateFile` keeps the state in memory.
    DemoState(const QJsonArray &cars, const QJsonValue &catalog, const QString &stateFile,
              const std::function<void(const QString &)> &complain);

    const DemoCars &cars() const { return m_cars; }
    const DemoCatalog &catalog() const { return m_catalog; }
    CarFavourites &favourites() { return m_favourites; }
    LoginCodes &loginCodes() { return m_loginCodes; }
    PayableOrders &payableOrders() { return m_payableOrders; }
    DemoMembers &members() { return m_members; }
    DemoRecords &records() { return m_records; }
    // The payment services' room: their own record, apart from the business's.
    PayServices &payServices() { return m_payServices; }
    StateStore &store() { return m_store; }

    // After the areas registered: keeps the seeded demo state, or takes the kept one instead.
    // False, and the store refused, when it cannot be written or read whole.
    bool settle();
    // Takes the kept state again in place of what memory holds: after a change that could
    // not be kept was rolled back in the store.
    bool reload();
    // Everything but the cars and the catalogue starts over, the kept state too.
    void reset();

private:
    void attach(StateStore *store);
    bool load();

    const DemoCars m_cars;
    const DemoCatalog m_catalog;
    StateStore m_store;
    CarFavourites m_favourites;
    LoginCodes m_loginCodes;
    PayableOrders m_payableOrders;
    DemoMembers m_members;
    DemoRecords m_records;
    PayServices m_payServices;
};
