#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What one of the user's order lists is, as the generic paged list is told: a title,
// the tabs with one endpoint and one reformer class name each, the history endpoints,
// extra request parameters, the row height and what a tapped row does. Plain data, so
// the lists can be read and checked without a widget (the profile's are in ProfileMenuEntry).
struct UserOrderListConfiguration
{
    // What a tapped row does; each reads its own kind of row.
    enum class RowAction {
        None,
        Appointment,  // purchase and booking rows: car detail, quotes (20) or deposit (25)
        PublishedCar, // the published-car view
        Brokerage,    // brokerage orders as Appointment, keyed by `Id`; publications as PublishedCar
        Favourite,    // the car detail
        QuoteChoice,  // choose the dealer's quote
    };

    QString title;
    QStringList tabTitles;          // empty: one list without tabs
    QStringList endpoints;          // names under client/, one per tab
    QStringList historyEndpoints;   // empty: no "历史订单"
    QStringList reformerClassNames; // one per tab
    QJsonObject extraParameters;    // sent with every page of a single list
    double fixedRowHeight = 0;      // 0: each row's own height
    RowAction rowAction = RowAction::None;

    // The list of "历史订单": the same tabs and reformers over the history endpoints, no
    // history of its own and no row action.
    UserOrderListConfiguration history() const;

    // "报价列表": the dealers' quotes on the order `orderId`.
    static UserOrderListConfiguration quoteList(const QString &orderId);
};
