#pragma once

#include <QColor>
#include <QString>

#include <functional>

// How a simulated payment sheet ended.
enum class PaymentOutcome { Paid, Cancelled, Failed };

// What the payment apps' stand-ins show on their sheet.
struct PaymentSheetRequest
{
    QString serviceName;
    QString subject; // what is paid for, as the merchant named it
    QString amount;  // yuan, as the payment service received it
    QColor colour;   // the service's own, for its name and its pay button
};

// The payment apps' stand-ins have no widgets of their own: the widget layer
// installs the sheet that asks the user to pay or cancel.
namespace PaymentSheetPresenter {

// Shows the sheet; false, and `done` never runs, when it cannot be shown (one is shown already).
using Present = std::function<bool(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done)>;

void install(Present present);
// Shows the sheet; false, and `done` never runs, when no sheet is installed or it cannot be shown.
bool present(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done);

} // namespace PaymentSheetPresenter
