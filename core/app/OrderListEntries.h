#pragma once

#include "core/app/EntryPoint.h"

#include <QString>

// What the order and favourites lists open in other areas.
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

} // namespace OrderListEntries
