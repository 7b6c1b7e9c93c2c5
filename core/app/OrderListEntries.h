#pragma once

#include "core/app/EntryPoint.h"

// What the order and favourites lists open in the market: the car of a row, with the
// order it belongs to when the row is an order.
namespace OrderListEntries {

struct CarDetail
{
    QString carId;
    QString orderId;
    int orderState = 0;
};

EntryPoint<CarDetail> &carDetail();

} // namespace OrderListEntries
