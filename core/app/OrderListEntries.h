#pragma once

#include "core/app/EntryPoint.h"

// What the rows of the user's order lists open in the other areas.
namespace OrderListEntries {

// The car detail of a car, with the user's purchase order for it when there is one.
struct CarDetail
{
    QString carId;
    QString orderId;
    qint64 orderState = 0;
};

// The read-only view of a car the user published.
struct PublishedCar
{
    QString carId;
    QString carOrderId;
};

EntryPoint<CarDetail> &carDetail();
EntryPoint<PublishedCar> &publishedCar();

} // namespace OrderListEntries
