/*
 * One shared order-list entry point, created on the first call and returned by reference to every
 * caller.
 */
#include "usercentre/UserOrderListEntries.h"

using namespace Qt::StringLiterals;

namespace UserOrderListEntries {

EntryPoint<UserOrderListConfiguration> &orderList()
{
    static EntryPoint<UserOrderListConfiguration> entry(u"user centre: order list"_s);
    return entry;
}

} // namespace UserOrderListEntries
