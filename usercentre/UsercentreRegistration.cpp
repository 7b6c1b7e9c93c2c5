/*
 * Wires the user centre's screens into the app. The virtual-coin scene is registered on storyboard
 * Main, and the profile screen is set as the home entry. The order-list, quote-list and
 * user-orders entry points get their builders from UserOrderRowActions.
 */
#include "usercentre/UsercentreRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/app/OrderListEntries.h"
#include "core/lists/userOperationBaseViewController.h"
#include "platform/widgets/Storyboard.h"
#include "usercentre/UserOrderListEntries.h"
#include "usercentre/UserOrderRowActions.h"
#include "usercentre/UsercentreScenes.h"
#include "usercentre/VMVirtualCoinViewController.h"
#include "usercentre/userProfileViewController.h"

using namespace Qt::StringLiterals;

void registerUsercentre()
{
    Storyboard::registerScene(u"Main"_s, UsercentreScenes::virtualCoin(),
                              [] { return new VMVirtualCoinViewController; });
    HomeEntries::userProfile().set([](const NoArguments &) { return new userProfileViewController; });
    UserOrderListEntries::orderList().set(&UserOrderRowActions::makeList);
    OrderListEntries::quoteList().set(&UserOrderRowActions::makeQuoteList);
    OrderListEntries::userOrders().set(&UserOrderRowActions::makeUserOrders);
}
