#include "standin/DemoState.h"

DemoState::DemoState(const QJsonArray &cars, const QJsonValue &catalog, const QString &stateFile,
                     const std::function<void(const QString &)> &complain)
    : m_cars(cars)
    , m_catalog(catalog)
    , m_store(stateFile, complain)
{
}

void DemoState::attach(StateStore *store)
{
    m_favourites.attach(store);
    m_loginCodes.attach(store);
    m_payableOrders.attach(store);
    m_members.attach(store);
    m_records.attach(store);
}

void DemoState::settle()
{
    if (m_store.isFresh()) {
        m_store.begin();
        m_favourites.save(m_store);
        m_loginCodes.save(m_store);
        m_payableOrders.save(m_store);
        m_members.save(m_store);
        m_records.save(m_store);
        m_store.markSeeded();
        m_store.commit();
    } else {
        m_favourites.load(m_store);
        m_loginCodes.load(m_store);
        m_payableOrders.load(m_store);
        m_members.load(m_store);
        m_records.load(m_store);
    }
    attach(&m_store);
}

void DemoState::reset()
{
    attach(nullptr);
    m_favourites.clear();
    m_loginCodes.clear();
    m_payableOrders.clear();
    m_members.clear();
    m_records.clear();
    m_store.clear();
}
