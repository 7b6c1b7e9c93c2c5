#pragma once

#include "core/app/EntryPoint.h"

#include <QJsonObject>
#include <QString>

#include <functional>

// What the user's order and favourites lists open in other areas, and the generic lists
// the areas open for them.
namespace OrderListEntries {

// The car of a row, with the order it belongs to when the row is an order.
struct CarDetail
{
    QString carId;
    QString orderId;
    int orderState = 0;
};
EntryPoint<CarDetail> &carDetail();

// One car the user published, opened from its row.
struct PublishedCar
{
    QString carId;
    QString carOrderId;
};
EntryPoint<PublishedCar> &publishedCar();

// The dealers' quotes on an order or a car in the generic paged list; a tap on a quote
// asks the user to confirm the choice and posts it.
struct QuoteList
{
    QString title;
    // The full addresses of the list's endpoint and of the choice's.
    QString url;
    QString choiceUrl;
    QString reformerClassName;
    // Sent with every page, which adds `mobileNo`, `pageno` and `pagesize`.
    QJsonObject parameters;
    // The choice's request for the tapped quote's id.
    std::function<QJsonObject(const QString &quoteId)> choiceParameters;
};
EntryPoint<QuoteList> &quoteList();

// The user's own order lists, on one tab: an order whose payment is being confirmed shows there.
struct UserOrders
{
    enum class List { Consumption, Brokerage };
    List list = List::Consumption;
    int tab = 0;
};
EntryPoint<UserOrders> &userOrders();

} // namespace OrderListEntries
