#include "platform/base/PaymentSheetPresenter.h"

namespace {
PaymentSheetPresenter::Present &installed()
{
    static PaymentSheetPresenter::Present present;
    return present;
}
} // namespace

namespace PaymentSheetPresenter {

void install(Present present)
{
    installed() = std::move(present);
}

bool present(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done)
{
    if (!installed())
        return false;
    return installed()(request, std::move(done));
}

} // namespace PaymentSheetPresenter
