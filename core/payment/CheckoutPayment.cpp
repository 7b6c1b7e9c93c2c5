#include "core/payment/CheckoutPayment.h"

#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Screen.h"
#include "ui/VMControlsFactory.h"

CheckoutPayment::CheckoutPayment(Screen *screen)
    : QObject(screen)
    , m_screen(screen)
    , m_flow(new PaymentFlow(this))
{
    connect(m_flow, &PaymentFlow::paid, this, [this] {
        finished();
        VMControlsFactory::textOnlyHUD(m_messages.paid);
        emit paid();
        popToRoot(m_screen);
    });
    const auto unpaid = [this] {
        finished();
        // A refusal says why ("订单无需支付", "该订单已支付"), which a retry would not mend.
        const QString refusal = m_flow->refusal();
        VMControlsFactory::textOnlyHUD(refusal.isEmpty() ? m_messages.unpaid : refusal);
    };
    connect(m_flow, &PaymentFlow::cancelled, this, unpaid);
    connect(m_flow, &PaymentFlow::failed, this, unpaid);
    connect(m_flow, &PaymentFlow::underWay, this, [this] {
        // Not known yet is no failure: the screen is free again (the user may leave), and the
        // outcome is told when the payment app brings it.
        finished();
        const QString words = m_flow->underWayReason();
        VMControlsFactory::textOnlyHUD(words.isEmpty() ? confirmingMessage() : words);
    });
}

QString CheckoutPayment::confirmingMessage()
{
    return QStringLiteral("支付结果确认中，请稍候");
}

BusyGuard::Token CheckoutPayment::begin(const QList<QObject *> &controls)
{
    BusyGuard::Token token = m_busy.begin(m_screen->view(), controls);
    m_begun = token;
    return token;
}

void CheckoutPayment::end()
{
    // A payment under way ends only with its outcome.
    if (m_flow->isPaying())
        return;
    m_paying.reset();
    m_busy.end();
}

void CheckoutPayment::pay(const PaymentOrder &order, PaymentFlow::Channel channel, const PaymentMessages &messages)
{
    if (m_flow->isPaying())
        return;
    // The run begun at the tap goes on, without a gap a tap could slip through; a payment
    // started without begin() is busy from here, its spinner covering the screen's controls.
    m_paying = m_begun.lock();
    if (!m_paying || !m_busy.isBusy())
        m_paying = begin();
    m_messages = messages;
    m_flow->pay(order, channel);
}

void CheckoutPayment::finished()
{
    m_paying.reset();
    m_begun.reset();
    m_busy.end();
}

void popToRoot(Screen *screen)
{
    if (NavigationController *navigation = screen->navigationController())
        navigation->popToRootViewControllerAnimated(true);
}
