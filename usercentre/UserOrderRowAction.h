#pragma once

#include "usercentre/UserOrderListConfiguration.h"

#include <QJsonObject>
#include <QString>

struct ListRow;

// What an order list's tapped row holds that its action reads, whatever row type made it.
struct UserOrderRowFacts
{
    enum class Kind { OrderToBuy, ManagerOrder, UploadCar, CarList, QuotePrice, Other };

    Kind kind = Kind::Other;
    QString carId; // empty: an order without a specific car yet
    QString id;    // the order's (or quote's) `Id`
    QString orderId;
    QString carOrderId;
    qint64 orderState = 0;
    qint64 level = 0; // the car series level; the deposit is level x 1000 yuan

    // What `row` holds, by the kind of row it is (purchase order, published car, car, quote).
    static UserOrderRowFacts fromRow(const ListRow &row);
};

// What a tap on an order row leads to, decided without a widget.
struct UserOrderRowAction
{
    enum class Kind { None, CarDetail, PublishedCar, QuoteList, Deposit, QuoteChoice };

    // The purchase-order states the user acts on: dealers' quotes are in; the deposit is unpaid.
    static constexpr qint64 quotingState = 20;
    static constexpr qint64 unpaidState = 25;

    Kind kind = Kind::None;
    QString carId;
    QString orderId; // the car detail's order, the quote list's order, the deposit's trade number
    QString carOrderId;
    qint64 orderState = 0;
    QString amount; // the deposit in whole yuan, "3000"
    QString quoteId;

    static UserOrderRowAction forRow(UserOrderListConfiguration::RowAction listAction, const UserOrderRowFacts &row);
    // The body of choosing quote `quoteId` for user `mobileNo`.
    static QJsonObject quoteChoiceParameters(const QString &mobileNo, const QString &quoteId);
};
