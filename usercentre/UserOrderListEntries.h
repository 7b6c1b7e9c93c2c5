#pragma once

#include "core/app/EntryPoint.h"
#include "usercentre/UserOrderListConfiguration.h"

// The generic paged list for one of the user's order lists: the profile's menu and the
// quote lists open it through here, and the registration fills it with the list screen.
namespace UserOrderListEntries {

EntryPoint<UserOrderListConfiguration> &orderList();

} // namespace UserOrderListEntries
