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
    switch (channel) {
    case Channel::Alipay:
        manager->aliPayWithTradeNo(order.orderId, order.productName, order.productDescription, order.amount, this,
                                   [this](PaymentOutcome outcome, const QString &reason) { report(outcome, reason); });
        return true;
    case Channel::WeChat:
        manager->setDelegate(this);
        manager->wechatPayWithOrderId(order.orderId, order.amount, order.payType, order.mobileNo, order.coins, m_helper,
                                      [this](const QString &reason) {
                                          if (!m_paying || m_channel != Channel::WeChat)
                                              return;
                                          report(PaymentOutcome::Failed, reason);
                                      });
        return true;
    }
    return true;
}

bool PaymentFlow::retry(Channel channel)
{
    return m_order && pay(*m_order, channel);
}

void PaymentFlow::managerDidRecvWechatPaymentOutcome(PaymentOutcome outcome, const QString &reason)
{
    // Another screen's flow may have taken the manager since; its results are not ours,
    // nor is a late answer once ours has been told.
    if (m_paying && m_channel == Channel::WeChat)
        report(outcome, reason);
}

void PaymentFlow::report(PaymentOutcome outcome, const QString &reason)
{
    // Over before anyone hears of it, so that a retry from a handler is taken.
    m_paying = false;
    m_refusal = outcome == PaymentOutcome::Failed ? reason : QString();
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
