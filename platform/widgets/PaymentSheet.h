#pragma once

#include "platform/base/PaymentSheetPresenter.h"
#include "platform/widgets/Screen.h"

#include <functional>

class QPushButton;

// The payment apps' simulated sheet: a small panel over the window that shows
// what is being paid and lets the user pay or cancel.
class PaymentSheet : public Screen
{
    Q_OBJECT
public:
    PaymentSheet(const PaymentSheetRequest &request, std::function<void(PaymentOutcome)> done,
                 QWidget *parent = nullptr);
    // A sheet closed without an answer counts as cancelled, so the payment app always returns.
    ~PaymentSheet() override;

    // Makes the payment stand-ins present this sheet over the key window.
    static void install();

    QPushButton *payButton() const { return m_payButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    bool coversWholeWindow() const override { return false; }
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
