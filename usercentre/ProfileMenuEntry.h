#pragma once

#include "usercentre/UserOrderListConfiguration.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the profile's menu, with all that belongs to it: its title and, for a row of
// the user's order lists, the counter beside it and the list a tap opens. Plain data, read
// and checked without a widget.
struct ProfileMenuEntry
{
    QString title;
    QString countKey; // the key of the row's counter in the reply of myOrderInfo; empty: none
    std::optional<UserOrderListConfiguration> orderList;

    // The menu, in order: the five order lists, then the recommendation to share, the
    // rating, the push switch and the version.
    static QList<ProfileMenuEntry> menu();
    // The lists of the menu's order-list rows, in menu order.
    static QList<UserOrderListConfiguration> orderLists();
};
