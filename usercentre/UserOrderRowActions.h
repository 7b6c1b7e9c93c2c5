#pragma once

#include "core/app/OrderListEntries.h"
#include "usercentre/UserOrderListConfiguration.h"
#include "usercentre/UserOrderRowAction.h"

class Screen;
class userOperationBaseViewController;

// The user's order lists in the generic paged list, and what their rows lead to.
namespace UserOrderRowActions {

// The generic list for `configuration`, with its row height and its rows' actions.
userOperationBaseViewController *makeList(const UserOrderListConfiguration &configuration);
// The dealers' quotes of a quote list in the generic list, a tap choosing one.
userOperationBaseViewController *makeQuoteList(const OrderListEntries::QuoteList &quotes);
// The consumption or brokerage orders of the profile's menu, on the tab asked for.
userOperationBaseViewController *makeUserOrders(const OrderListEntries::UserOrders &orders);
// The dealers' quotes on order `orderId`, choosing one by `choiceNewQuote`.
OrderListEntries::QuoteList quoteListOf(const QString &orderId);

// The car detail, the published-car view, the quote list or the deposit payment, from
// the list that shows the row; a quote choice is the list's own confirmation.
void perform(const UserOrderRowAction &action, userOperationBaseViewController *list);

// Asks how to pay the deposit `amount` (whole yuan) of order `tradeNo`, then pays it
// through the list's payment; once paid the stack goes back to its root.
void offerDeposit(userOperationBaseViewController *list, const QString &tradeNo, const QString &amount);

} // namespace UserOrderRowActions
