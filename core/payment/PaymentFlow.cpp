#include "core/payment/PaymentFlow.h"

PaymentFlow::PaymentFlow(QObject *screen)
    : QObject(screen)
{
}

PaymentFlow::~PaymentFlow()
{
    RJPaymentManager *manager = RJPaymentManager::sharedManager();
    if (manager->delegate() == this)
        manager->setDelegate(nullptr);
}

void PaymentFlow::pay(const PaymentOrder &order, Channel channel)
{
    m_order = order;
    m_channel = channel;
    RJPaymentManager *manager = RJPaymentManager::sharedManager();
    switch (channel) {
    case Channel::Alipay:
        manager->aliPayWithTradeNo(order.orderId, order.productName, order.productDescription, order.amount, this,
                                   [this](PaymentOutcome outcome) { report(outcome); });
        return;
    case Channel::WeChat:
        manager->setDelegate(this);
        manager->wechatPayWithOrderId(order.orderId, order.amount, order.payType, order.mobileNo, order.coins);
        return;
    }
}

void PaymentFlow::retry(Channel channel)
{
    if (m_order)
        pay(*m_order, channel);
}

void PaymentFlow::managerDidRecvWechatPaymentOutcome(PaymentOutcome outcome)
{
    // Another screen's flow may have taken the manager since; its results are not ours.
    if (m_channel == Channel::WeChat)
        report(outcome);
}

void PaymentFlow::report(PaymentOutcome outcome)
{
    switch (outcome) {
    case PaymentOutcome::Paid:
        emit paid();
        return;
    case PaymentOutcome::Cancelled:
        emit cancelled();
        return;
    case PaymentOutcome::Failed:
        emit failed();
        return;
    }
}
