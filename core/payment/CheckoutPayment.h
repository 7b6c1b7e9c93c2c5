#pragma once

#include "core/payment/PaymentFlow.h"

#include <QObject>
#include <QString>

class Screen;

// What the user is told when the payment app comes back.
struct PaymentMessages
{
    QString paid;
    QString unpaid; // cancelled or failed
};

// The payment that ends an order screen: pays by the chosen channel, tells the user how it
// went, and once paid takes them back to the first screen. A child of the screen, so no late
// outcome reaches a screen that is gone. Paying the same order again after a cancelled or
// failed try pays that order; nothing new is made on the server for it.
class CheckoutPayment : public QObject
{
    Q_OBJECT
public:
    explicit CheckoutPayment(Screen *screen);

    void pay(const PaymentOrder &order, PaymentFlow::Channel channel, const PaymentMessages &messages);
    PaymentFlow *flow() const { return m_flow; }

signals:
    // Paid, just before the screen is left.
    void paid();

private:
    Screen *m_screen;
    PaymentFlow *m_flow;
    PaymentMessages m_messages;
};

// Takes `screen`'s navigation back to its first screen.
void popToRoot(Screen *screen);
