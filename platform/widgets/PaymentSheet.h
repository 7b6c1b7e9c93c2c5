#pragma once

#include "platform/base/PaymentSheetPresenter.h"
#include "platform/widgets/Screen.h"

#include <functional>

class QPushButton;

// The payment apps' simulated sheet: a small panel over the window that shows
// what is being paid and lets the user pay or cancel. As a payment app that takes over
// the screen, it is the only one shown, and it takes no press that began before it
// finished rising nor any in its first moments on screen: the second tap of a quick
// double tap on the app's pay button never pays on the sheet that rose under it.
class PaymentSheet : public Screen
{
    Q_OBJECT
public:
    PaymentSheet(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done,
                 QWidget *parent = nullptr);
    // A sheet closed without an answer counts as cancelled, so the payment app always returns.
    ~PaymentSheet() override;

    // Makes the payment stand-ins present this sheet over the key window; a payment asked
    // while a sheet waits for its answer is refused.
    static void install();
    // The sheet waiting for its answer; null when none.
    static PaymentSheet *shown();
    // How long a risen sheet ignores presses: longer than a double tap takes.
    static int settleInterval();
    static void setSettleInterval(int milliseconds);

    QPushButton *payButton() const { return m_payButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // Whether its buttons take presses: once it has risen and settled.
    bool acceptsPresses() const;
    // Takes presses from now on; the settle interval's end after it has risen.
    void settle();

protected:
    bool coversWholeWindow() const override { return false; }
    void viewDidAppear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void answer(PaymentOutcome outcome);
    void placePanel();

    std::function<void(PaymentOutcome)> m_done;
    QWidget *m_panel = nullptr;
    QPushButton *m_payButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
