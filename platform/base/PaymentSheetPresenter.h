#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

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

// A payment app's sheet, up from the moment the app is handed a payment: it covers the window
// and says it is loading until fill() tells it what is paid, then asks the user. `done` runs
// once: with the user's answer, Failed when a filled sheet cannot be shown, Cancelled when the
// sheet goes with its window; never after close(). Either does nothing once the sheet has ended.
class Sheet
{
public:
    virtual ~Sheet() = default;
    virtual void fill(const PaymentSheetRequest &request) = 0;
    // Takes it down unanswered: true when it was still waiting (its payment now ends with the
    // caller), false when it had ended already.
    virtual bool close() = 0;
};

// Puts up a loading sheet of `service` (its name and colour); null when none can be shown (one is up already).
using PresentLoading =
    std::function<std::shared_ptr<Sheet>(const PaymentSheetRequest &service, std::function<void(PaymentOutcome)> done)>;

// Installs the sheet, and no loading sheet (installLoading() after it adds one).
void install(Present present);
// Shows the sheet; false, and `done` never runs, when no sheet is installed or it cannot be shown.
bool present(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done);

// The loading sheet the widget layer shows; none installed, nothing shows until fill(), which
// presents the sheet install() gave.
void installLoading(PresentLoading presentLoading);
// A sheet for `service`, up at once where a loading sheet is installed; null when it cannot be shown.
std::shared_ptr<Sheet> presentLoading(const PaymentSheetRequest &service, std::function<void(PaymentOutcome)> done);

} // namespace PaymentSheetPresenter
