#pragma once

#include "core/app/OrderListEntries.h"
#include "usercentre/UserOrderRowAction.h"

class Screen;

// Carries out what a tapped order row leads to, from the list screen that shows the row.
namespace UserOrderRowActions {

// The car detail, the published-car view, the quote list or the deposit payment. A quote
// choice is the quote list's own confirmation: nothing happens here and false comes back.
bool perform(const UserOrderRowAction &action, Screen *list);

// The dealers' quotes on order `orderId`, choosing one by `choiceNewQuote`.
OrderListEntries::QuoteList quoteListOf(const QString &orderId);

// Asks how to pay the deposit `amount` (whole yuan) of order `tradeNo`, then pays it. The
// payment belongs to `list`; once paid the stack goes back to its root.
void offerDeposit(Screen *list, const QString &tradeNo, const QString &amount);

} // namespace UserOrderRowActions
