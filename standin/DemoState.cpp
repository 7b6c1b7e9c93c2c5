#include "standin/DemoState.h"

void DemoState::reset()
{
    m_favourites.clear();
    m_loginCodes.clear();
    m_payableOrders.clear();
    m_members.clear();
    m_records.clear();
}
