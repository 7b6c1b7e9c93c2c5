/*
 * Keeps the widget layer's sheet and loading sheet in two function-local statics and hands calls
 * on to them. Without a loading sheet, presentLoading() returns a LaterSheet that shows nothing
 * until fill(), then presents the plain sheet.
 */
#include "platform/base/PaymentSheetPresenter.h"

#include <utility>

namespace {
PaymentSheetPresenter::Present &installed()
{
    static PaymentSheetPresenter::Present present;
    return present;
}

PaymentSheetPresenter::PresentLoading &installedLoading()
{
    static PaymentSheetPresenter::PresentLoading present;
    return present;
}

// Without a loading sheet: nothing shows until the sheet is filled, then the installed one.
class LaterSheet : public PaymentSheetPresenter::Sheet
{
public:
    explicit LaterSheet(std::function<void(PaymentOutcome)> done)
        : m_done(std::move(done))
    {
    }

    void fill(const PaymentSheetRequest &request) override
    {
        // Taking the callback out first makes a second fill(), or a fill() after close(), do
        // nothing.
        auto done = std::exchange(m_done, nullptr);
        // When the installed sheet cannot be shown, the payment still ends, as Failed.
        if (done && !PaymentSheetPresenter::present(request, done))
            done(PaymentOutcome::Failed);
    }

    // True only on the first call, and only if fill() has not run.
    bool close() override { return std::exchange(m_done, nullptr) != nullptr; }

private:
    std::function<void(PaymentOutcome)> m_done;
};
} // namespace

namespace PaymentSheetPresenter {

void install(Present present)
{
    installed() = std::move(present);
    // Installing a sheet drops any loading sheet, so installLoading() has to come after install().
    installedLoading() = nullptr;
}

bool present(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done)
{
    if (!installed())
        return false;
    return installed()(request, std::move(done));
}

void installLoading(PresentLoading presentLoading)
{
    installedLoading() = std::move(presentLoading);
}

std::shared_ptr<Sheet> presentLoading(const PaymentSheetRequest &service, std::function<void(PaymentOutcome)> done)
{
    if (!installedLoading())
        return std::make_shared<LaterSheet>(std::move(done));
    return installedLoading()(service, std::move(done));
}

} // namespace PaymentSheetPresenter
