#include "standin/DemoState.h"

DemoState::DemoState(const QJsonArray &cars, const QJsonValue &catalog, const QString &stateFile,
                     const std::function<void(const QString &)> &complain)
    : m_cars(cars)
    , m_catalog(catalog)
    , m_store(stateFile, complain)
{
    m_payableOrders.setServices(&m_payServices);
}

void DemoState::attach(StateStore *store)
{
    m_favourites.attach(store);
    m_loginCodes.attach(store);
    m_payableOrders.attach(store);
    m_members.attach(store);
    m_records.attach(store);
    m_payServices.attach(store);
}

bool DemoState::settle()
{
    if (!m_store.isOpen())
        return false;
    // A fresh store takes everything in memory in one transaction, marked seeded so later starts
    // load it.
    if (m_store.isFresh()) {
        m_store.begin();
        m_favourites.save(m_store);
        m_loginCodes.save(m_store);
        m_payableOrders.save(m_store);
        m_members.save(m_store);
        m_records.save(m_store);
        m_payServices.save(m_store);
        m_store.markSeeded();
        if (!m_store.commit()) {
            m_store.refuse(QStringLiteral("cannot be written: the demo data did not fit"));
            return false;
        }
    } else if (!load()) {
        return false;
    }
    // Write-through starts only once memory and store hold the same state.
    attach(&m_store);
    return true;
}

bool DemoState::load()
{
    m_favourites.load(m_store);
    m_loginCodes.load(m_store);
    m_payableOrders.load(m_store);
    m_members.load(m_store);
    m_payServices.load(m_store);
    // Only the records report what failed; the other parts are loaded first without a check.
    if (const QString broken = m_records.load(m_store); !broken.isEmpty()) {
        m_store.refuse(QStringLiteral("cannot be read whole: %1").arg(broken));
        return false;
    }
    return true;
}

bool DemoState::reload()
{
    return m_store.isOpen() && load();
}

void DemoState::reset()
{
    // Detaching first keeps the parts from writing to the store while it is cleared.
    attach(nullptr);
    m_favourites.clear();
    m_loginCodes.clear();
    m_payableOrders.clear();
    m_members.clear();
    m_records.clear();
    m_payServices.clear();
    m_store.clear();
}
