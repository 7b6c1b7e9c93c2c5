/*
 * Turns a tapped list row into an action that needs no widget, in two steps. First, fromRow copies
 * the fields of whichever known row type it is into UserOrderRowFacts. Then forRow picks the
 * action from the list's configured RowAction and those facts. forOrder and forPublishedCar hold
 * the rules shared by several list kinds. quoteChoiceParameters builds the JSON body for choosing
 * a quote.
 */
#include "usercentre/UserOrderRowAction.h"

#include "core/lists/CarRow.h"
#include "core/lists/PublishedCarRow.h"
#include "core/lists/PurchaseOrderRow.h"
#include "core/lists/QuoteRow.h"

using namespace Qt::StringLiterals;

namespace {

using Action = UserOrderRowAction;
using Facts = UserOrderRowFacts;

// A purchase or brokerage order: with a car, its detail whatever the state; without one,
// its quotes in 20, its deposit in 25, and nothing otherwise. `orderId` names the order.
Action forOrder(const Facts &row, const QString &orderId)
{
    Action action;
    if (!row.carId.isEmpty()) {
        action.kind = Action::Kind::CarDetail;
        action.carId = row.carId;
        action.orderId = orderId;
        action.orderState = row.orderState;
        return action;
    }
    if (row.orderState == Action::quotingState) {
        action.kind = Action::Kind::QuoteList;
        // The quote list is keyed by the row's own id, not by the orderId passed in, while the
        // deposit below uses that orderId as its trade number.
        action.orderId = row.id;
    } else if (row.orderState == Action::unpaidState) {
        action.kind = Action::Kind::Deposit;
        action.orderId = orderId;
        // Deposit in whole yuan is level times 1000: level 3 gives "3000".
        action.amount = QString::number(row.level * 1000);
    }
    return action;
}

// Without a car id the action keeps kind None, so the tap does nothing.
Action forPublishedCar(const Facts &row)
{
    Action action;
    if (row.carId.isEmpty())
        return action;
    action.kind = Action::Kind::PublishedCar;
    action.carId = row.carId;
    action.carOrderId = row.carOrderId;
    return action;
}

} // namespace

UserOrderRowFacts UserOrderRowFacts::fromRow(const ListRow &row)
{
    UserOrderRowFacts facts;
    // The row types are tried in this order and the first cast that matches fills the facts. Any
    // other row keeps kind Other, with empty ids and zero state and level.
    if (const auto *order = dynamic_cast<const PurchaseOrderRow *>(&row)) {
        facts.kind = order->isBrokerage() ? Kind::ManagerOrder : Kind::OrderToBuy;
        facts.carId = order->carId;
        facts.id = order->Id;
        facts.orderId = order->orderId;
        facts.orderState = order->orderState;
        facts.level = order->level;
    } else if (const auto *published = dynamic_cast<const PublishedCarRow *>(&row)) {
        facts.kind = Kind::UploadCar;
        facts.carId = published->carId;
        facts.carOrderId = published->carOrderId;
    } else if (const auto *car = dynamic_cast<const CarRow *>(&row)) {
        facts.kind = Kind::CarList;
        facts.carId = car->carId;
    } else if (const auto *quote = dynamic_cast<const QuoteRow *>(&row)) {
        facts.kind = Kind::QuotePrice;
        facts.id = quote->Id;
    }
    return facts;
}

UserOrderRowAction UserOrderRowAction::forRow(UserOrderListConfiguration::RowAction listAction,
                                              const UserOrderRowFacts &row)
{
    using ListAction = UserOrderListConfiguration::RowAction;
    switch (listAction) {
    case ListAction::None:
        return {};
    case ListAction::Appointment:
        // Appointment lists pass the row's orderId field as the order for the car detail and the
        // deposit.
        return forOrder(row, row.orderId);
    case ListAction::Brokerage:
        // Brokerage lists mix two kinds of row. Manager orders go through the order rules keyed by
        // the row's id, and every other row through the published-car rule.
        return row.kind == Facts::Kind::ManagerOrder ? forOrder(row, row.id) : forPublishedCar(row);
    case ListAction::PublishedCar:
        return forPublishedCar(row);
    // Favourites only open a car detail, with no order id or state; a row with no car gives None.
    case ListAction::Favourite: {
        Action action;
        if (!row.carId.isEmpty()) {
            action.kind = Kind::CarDetail;
            action.carId = row.carId;
        }
        return action;
    }
    // Every row of a quote-choice list yields QuoteChoice with the row's id as the quote id,
    // whatever the row's kind.
    case ListAction::QuoteChoice: {
        Action action;
        action.kind = Kind::QuoteChoice;
        action.quoteId = row.id;
        return action;
    }
    }
    // Reached only when listAction holds a value outside the enum.
    return {};
}

QJsonObject UserOrderRowAction::quoteChoiceParameters(const QString &mobileNo, const QString &quoteId)
{
    return {{u"mobileNo"_s, mobileNo}, {u"id"_s, quoteId}};
}
