#include "core/payment/CheckoutPayment.h"

#include "core/payment/PaymentConfirmations.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/Screen.h"
#include "ui/VMControlsFactory.h"

CheckoutPayment::CheckoutPayment(Screen *screen)
    : QObject(screen)
    , m_screen(screen)
    , m_flow(new PaymentFlow(this))
{
    // Outcomes whose screen is gone are told wherever the user is.
    static const bool tellsUntold = [] {
        PaymentConfirmations &confirmations = PaymentConfirmations::shared();
        QObject::connect(&confirmations, &PaymentConfirmations::untold, &confirmations,
                         [](const QString &text) { VMControlsFactory::textOnlyHUD(text); });
        return true;
    }();
    Q_UNUSED(tellsUntold);
    connect(m_flow, &PaymentFlow::paid, this, [this] {
        finished();
        VMControlsFactory::textOnlyHUD(m_messages.paid);
        emit paid();
        // A late outcome never closes a screen the user is not on, nor one under a sheet.
        NavigationController *navigation = m_screen->navigationController();
        if (navigation && navigation->topViewController() == m_screen && !PaymentSheet::presented())
            popToRoot(m_screen);
    });
    connect(m_flow, &PaymentFlow::orderSettled, this,
            [this](const PaymentOrder &order, PaymentResult result, const QString &reason) {
                const Confirmation settled{order.orderId, order.productName, order.amount, order.coins, {}, {}, {}};
                VMControlsFactory::textOnlyHUD(PaymentConfirmations::outcomeText(settled, result, reason));
                emit orderSettled(order.orderId);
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

void CheckoutPayment::askBeforeAnotherOrder(const Confirmation &confirming, std::function<void()> seeOrders,
                                            std::function<void()> goOn)
{
    const QString text = QStringLiteral("您的%1订单（¥%2）正在确认支付结果，确认前再下单可能重复支付")
                             .arg(confirming.what, PaymentConfirmations::yuanText(confirming.amount));
    auto *alert = AlertController::alertControllerWithTitle(QStringLiteral("提示"), text);
    alert->addAction({QStringLiteral("等待结果"), AlertActionStyle::Cancel, {}});
    alert->addAction({QStringLiteral("查看订单"), AlertActionStyle::Default, std::move(seeOrders)});
    alert->addAction({QStringLiteral("继续下单"), AlertActionStyle::Default, std::move(goOn)});
    m_screen->presentViewController(alert, true);
}

void CheckoutPayment::watchStack()
{
    NavigationController *navigation = m_screen->navigationController();
    if (!navigation || navigation == m_watched)
        return;
    m_watched = navigation;
    // Off its stack the screen is gone, though deleted only a moment later: no payment app takes
    // over the window for it.
    connect(navigation, &NavigationController::stackChanged, this, [this, navigation] {
        if (!navigation->viewControllers().contains(m_screen))
            m_flow->abandon();
    });
}

BusyGuard::Token CheckoutPayment::begin(const QList<QObject *> &controls)
{
    watchStack();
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
    watchStack();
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
