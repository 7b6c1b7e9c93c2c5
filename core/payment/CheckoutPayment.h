#pragma once

#include "core/payment/PaymentConfirmations.h"
#include "core/payment/PaymentFlow.h"
#include "platform/widgets/BusyGuard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class NavigationController;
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
// failed try pays that order; nothing new is made on the server for it. A payment whose outcome
// is not known yet is no failure: the screen says it is being confirmed, is free again, and shows
// the outcome once the payment app brings it (paid: back to the first screen, unless the screen
// is not the one shown or a payment sheet is up). The outcome of another order the screen paid
// earlier (a list's row) is told in a short message naming it, and leaves the screen where it is.
//
// Money goes out once per tap: from the pay tap until the payment app has answered (paid,
// cancelled or failed) the screen is busy, with a spinner over it and the pay controls off,
// and every further tap does nothing. A screen that makes its order first starts the busy
// state itself, before the order request, and keeps the token in that request's callbacks:
//
//     if (m_payment->isBusy()) return;
//     const BusyGuard::Token busy = m_payment->begin({m_payButton});
//     helper()->post(url, params, [this, busy](const QJsonObject &reply) {
//         if (!ServerReply::succeeded(reply)) { m_payment->end(); ...; return; }
//         m_payment->pay(order, channel, messages); // busy until the payment app answers
//     }, [this, busy](const HttpError &) { m_payment->end(); ... });
//
// When the token's last copy goes before pay() or end(), the busy state ends with it.
class CheckoutPayment : public QObject
{
    Q_OBJECT
public:
    explicit CheckoutPayment(Screen *screen);

    // The pay tap: the screen is busy from now on, `controls` off.
    [[nodiscard]] BusyGuard::Token begin(const QList<QObject *> &controls = {});
    // From begin() or pay() until the payment's outcome or end().
    bool isBusy() const { return m_busy.isBusy(); }
    // Gives up without paying: the order could not be made, or nothing is left to pay.
    void end();
    // Hands the order to the payment app and keeps the screen busy until it answers;
    // nothing while a payment of this screen is under way.
    void pay(const PaymentOrder &order, PaymentFlow::Channel channel, const PaymentMessages &messages);
    PaymentFlow *flow() const { return m_flow; }
    // Choices that would make a new order while `confirming`, of the same service, is being
    // confirmed: says so first, and lets the user wait for it, see it among the orders, or go on.
    void askBeforeAnotherOrder(const Confirmation &confirming, std::function<void()> seeOrders,
                               std::function<void()> goOn);
    // What the screen says while a payment's outcome is not known yet, when the payment
    // services gave no words of their own.
    static QString confirmingMessage();

signals:
    // Paid, just before the screen is left.
    void paid();
    // Another order this screen paid has its outcome, told in a short message; the screen stays.
    void orderSettled(const QString &orderNo);

private:
    void finished();
    // Abandons the flow once the screen leaves its navigation stack.
    void watchStack();

    Screen *m_screen;
    PaymentFlow *m_flow;
    QPointer<NavigationController> m_watched;
    PaymentMessages m_messages;
    BusyGuard m_busy;
    std::weak_ptr<void> m_begun; // the busy run that begin() started, while a copy of its token lives
    BusyGuard::Token m_paying;   // holds the busy run from pay() until the outcome
};

// Takes `screen`'s navigation back to its first screen.
void popToRoot(Screen *screen);
