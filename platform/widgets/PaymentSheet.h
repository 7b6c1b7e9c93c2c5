#pragma once

#include "platform/base/PaymentSheetPresenter.h"
#include "platform/widgets/Screen.h"

#include <functional>

class QLabel;
class QPushButton;

// The payment apps' simulated sheet: a small panel over the window that shows
// what is being paid and lets the user pay or cancel. As a payment app that takes over
// the screen, it is the only one shown, covers the whole window (the navigation bar too) and
// takes every press and key meant for what lies beneath. A sheet put up the moment its payment
// app is handed a payment says it is loading until it is filled with what is paid, or closed.
// It takes no press that began before it finished rising nor any in its first moments once
// filled: the second tap of a quick double tap on the app's pay button never pays on the sheet
// that rose under it.
class PaymentSheet : public Screen
{
    Q_OBJECT
public:
    // A sheet asking for `request`; one `loading`, with only the service's name, until fill().
    PaymentSheet(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done,
                 QWidget *parent = nullptr, bool loading = false);
    // A sheet closed without an answer counts as cancelled, so the payment app always returns.
    ~PaymentSheet() override;

    // Makes the payment stand-ins present this sheet over the key window, loading or filled; a
    // payment asked while a sheet waits for its answer is refused.
    static void install();
    // The filled sheet waiting for its answer; null when none (or it is still loading).
    static PaymentSheet *shown();
    // The sheet waiting for its answer, loading or filled; null when none.
    static PaymentSheet *presented();
    // How long a risen sheet ignores presses: longer than a double tap takes.
    static int settleInterval();
    static void setSettleInterval(int milliseconds);

    QPushButton *payButton() const { return m_payButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    bool isLoading() const { return m_loading; }
    // Shows what is paid, and asks the user once it has settled.
    void fill(const PaymentSheetRequest &request);
    // Goes away unanswered, its payment over without the user; false when it had been answered.
    bool withdraw();
    // Whether its buttons take presses: once it has risen and settled.
    bool acceptsPresses() const;
    // Takes presses from now on (once filled); the settle interval's end after it has risen.
    void settle();

protected:
    bool coversWholeWindow() const override { return false; }
    void viewDidAppear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void answer(PaymentOutcome outcome);
    void placePanel();
    void startSettling();

    std::function<void(PaymentOutcome)> m_done;
    QWidget *m_panel = nullptr;
    QLabel *m_subject = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_loadingLabel = nullptr;
    QPushButton *m_payButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_loading = false;
    bool m_appeared = false;
};
