#include "usercentre/UserOrderRowAction.h"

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
        action.orderId = row.id;
    } else if (row.orderState == Action::unpaidState) {
        action.kind = Action::Kind::Deposit;
        action.orderId = orderId;
        action.amount = QString::number(row.level * 1000);
    }
    return action;
}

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

UserOrderRowAction UserOrderRowAction::forRow(UserOrderListConfiguration::RowAction listAction, const UserOrderRowFacts &row)
{
    using ListAction = UserOrderListConfiguration::RowAction;
    switch (listAction) {
    case ListAction::None:
        return {};
    case ListAction::Appointment:
        return forOrder(row, row.orderId);
    case ListAction::Brokerage:
        return row.kind == Facts::Kind::ManagerOrder ? forOrder(row, row.id) : forPublishedCar(row);
    case ListAction::PublishedCar:
        return forPublishedCar(row);
    case ListAction::Favourite: {
        Action action;
        if (!row.carId.isEmpty()) {
            action.kind = Kind::CarDetail;
            action.carId = row.carId;
        }
        return action;
    }
    case ListAction::QuoteChoice: {
        Action action;
        action.kind = Kind::QuoteChoice;
        action.quoteId = row.id;
        return action;
    }
    }
    return {};
}

QJsonObject UserOrderRowAction::quoteChoiceParameters(const QString &mobileNo, const QString &quoteId)
{
    return {{u"mobileNo"_s, mobileNo}, {u"id"_s, quoteId}};
}
