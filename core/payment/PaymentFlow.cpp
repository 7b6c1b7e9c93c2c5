#include "core/payment/PaymentFlow.h"

#include "core/net/RJBaseHttpRequestHelper.h"

PaymentFlow::PaymentFlow(QObject *screen)
    : QObject(screen)
    , m_helper(new RJBaseHttpRequestHelper(this))
{
}

PaymentFlow::~PaymentFlow()
{
    RJPaymentManager *manager = RJPaymentManager::sharedManager();
    if (manager->delegate() == this)
        manager->setDelegate(nullptr);
}

bool PaymentFlow::pay(const PaymentOrder &order, Channel channel)
{
    if (m_paying)
        return false;
    m_paying = true;
    m_refusal.clear();
    m_order = order;
    m_channel = channel;
    RJPaymentManager *manager = RJPaymentManager::sharedManager();
    const auto done = [this, orderId = order.orderId](PaymentResult result, const QString &reason) {
        resultArrived(orderId, result, reason);
    };
    switch (channel) {
    case Channel::Alipay:
        manager->aliPayWithTradeNo(order.orderId, order.productName, order.productDescription, order.amount, this,
                                   done);
        return true;
    case Channel::WeChat:
        // A response that names no prepay order comes through the delegate.
        manager->setDelegate(this);
        manager->wechatPayWithOrderId(order.orderId, order.amount, order.payType, order.mobileNo, order.coins, m_helper,
                                      done);
        return true;
    }
    return true;
}

bool PaymentFlow::retry(Channel channel)
{
    return m_order && pay(*m_order, channel);
}

void PaymentFlow::managerDidRecvWechatPaymentOutcome(PaymentResult result, const QString &reason)
{
    // Another screen's flow may have taken the manager since; its results are not ours,
    // nor is a late answer once ours has been told.
    if (m_paying && m_channel == Channel::WeChat)
        report(m_order->orderId, result, reason);
}

void PaymentFlow::resultArrived(const QString &orderId, PaymentResult result, const QString &reason)
{
    const bool ours = (m_paying && m_order && m_order->orderId == orderId) || m_confirming.contains(orderId);
    if (ours)
        report(orderId, result, reason);
}

void PaymentFlow::report(const QString &orderId, PaymentResult result, const QString &reason)
{
    // Over before anyone hears of it, so that a retry from a handler is taken.
    m_paying = false;
    m_refusal = result == PaymentResult::Refused ? reason : QString();
    if (result == PaymentResult::UnderWay) {
        m_confirming.insert(orderId);
        m_underWayReason = reason;
        emit underWay();
        return;
    }
    m_confirming.remove(orderId);
    switch (result) {
    case PaymentResult::Paid:
        emit paid();
        return;
    case PaymentResult::Cancelled:
        emit cancelled();
        return;
    case PaymentResult::Failed:
    case PaymentResult::Refused:
        emit failed();
        return;
    case PaymentResult::UnderWay:
        return;
    }
}
