#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The state of a car-purchase order, the same for bookings, intention orders and
// brokerage orders.
enum VMBuyCarOrderState : int {
    VMBuyCarOrderStateFindCar = 10,
    VMBuyCarOrderStateQuoted = 20,
    VMBuyCarOrderStateUnpaid = 25,
    VMBuyCarOrderStateAppointment = 30,
    VMBuyCarOrderStatePayBalance = 35,
    VMBuyCarOrderStateCollectDocuments = 40,
    VMBuyCarOrderStateWaitLoan = 50,
    VMBuyCarOrderStatePayDownPayment = 60,
    VMBuyCarOrderStateHandOver = 70,
    VMBuyCarOrderStateCompleted = 100,
};

namespace BuyCarOrderState {

// The state of a code the server sent; none for a code outside the table.
std::optional<VMBuyCarOrderState> fromCode(qint64 code);
// What the order rows show for the state.
QString text(VMBuyCarOrderState state);
// The text of a code; empty for a code outside the table.
QString textOfCode(std::optional<qint64> code);

} // namespace BuyCarOrderState
