#pragma once

#include "core/lists/ListRow.h"

#include <QString>

// What a tap on a purchase-order row reads, whichever list made it: the car, the order
// and its state (VMBuyCarOrderState codes), and the series level that sets the deposit.
struct PurchaseOrderRow : ListRow
{
    QString Id;      // the order id
    QString carId;   // empty when the order has no specific car
    QString orderId; // the order id as the appointment rows also give it; empty on brokerage rows
    qint64 level = 0;
    qint64 orderState = 0;

    // The payment's trade number: the order id, which brokerage rows give only as Id.
    QString tradeNumber() const { return orderId.isEmpty() ? Id : orderId; }
    // Brokerage rows (the broker's own orders) as opposed to the user's bookings.
    virtual bool isBrokerage() const = 0;
};
