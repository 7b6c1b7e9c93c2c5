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
        VMControlsFactory::textOnlyHUD(m_messages.paid);
        emit paid();
        popToRoot(m_screen);
    });
    const auto unpaid = [this] { VMControlsFactory::textOnlyHUD(m_messages.unpaid); };
    connect(m_flow, &PaymentFlow::cancelled, this, unpaid);
    connect(m_flow, &PaymentFlow::failed, this, unpaid);
}

void CheckoutPayment::pay(const PaymentOrder &order, PaymentFlow::Channel channel, const PaymentMessages &messages)
{
    m_messages = messages;
    m_flow->pay(order, channel);
}

void popToRoot(Screen *screen)
{
    if (NavigationController *navigation = screen->navigationController())
        navigation->popToRootViewControllerAnimated(true);
}
