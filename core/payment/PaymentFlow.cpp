#include "core/payment/PaymentFlow.h"

#include "core/lists/ReplyValue.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/MerchantKey.h"
#include "core/payment/PaymentConfirmations.h"

using namespace Qt::StringLiterals;

namespace {

Confirmation confirmationOf(const PaymentOrder &order)
{
    return {order.orderId, order.productName, order.amount, order.coins, order.mobileNo, order.service, order.choices};
}

} // namespace

PaymentFlow::PaymentFlow(QObject *screen)
    : QObject(screen)
    , m_helper(new RJBaseHttpRequestHelper(this))
{
    // An outcome that reached another payment of the same order (a screen that is gone, or
    // whose booking this screen joined) is this flow's too.
    connect(&PaymentConfirmations::shared(), &PaymentConfirmations::settled, this,
            [this](const QString &orderNo, PaymentResult result, const QString &reason) {
                resultArrived(orderNo, result, reason, true);
            });
}

bool PaymentFlow::pay(const PaymentOrder &order, Channel channel)
{
    if (m_paying || m_abandoned)
        return false;
    m_paying = true;
    m_refusal.clear();
    m_order = order;
    m_channel = channel;
    if (PaymentConfirmations::shared().contains(order.orderId) || m_confirming.contains(order.orderId))
        askState(order, channel);
    else
        start(order, channel);
    return true;
}

void PaymentFlow::start(const PaymentOrder &order, Channel channel)
{
    RJPaymentManager *manager = RJPaymentManager::sharedManager();
    const auto done = [this, orderId = order.orderId](PaymentResult result, const QString &reason) {
        resultArrived(orderId, result, reason);
    };
    switch (channel) {
    case Channel::Alipay:
        // The merchant key's check may still run: a screen gone meanwhile hands nothing to Alipay.
        MerchantKey::shared().whenReady(this, [this, manager, order, done](const MerchantKey::Signer &) {
            if (!m_abandoned)
                manager->aliPayWithTradeNo(order.orderId, order.productName, order.productDescription, order.amount,
                                           this, done);
        });
        return;
    case Channel::WeChat:
        manager->wechatPayWithOrderId(order.orderId, order.amount, order.payType, order.mobileNo, order.coins, m_helper,
                                      done);
        return;
    }
}

void PaymentFlow::askState(const PaymentOrder &order, Channel channel)
{
    const QString orderId = order.orderId;
    // Only the order's pay state says where it stands. Anything else (a refusal such as a busy
    // server or an unknown route, a reply that is no answer, no reply at all) says nothing of
    // the money: the order stays being confirmed, and the next tap asks again.
    const auto unknown = [this, orderId] { resultArrived(orderId, PaymentResult::UnderWay, QString()); };
    m_helper->post(
        ServerAddress::client(u"orderPayState"_s), {{u"mobileNo"_s, order.mobileNo}, {u"orderNo"_s, orderId}},
        [this, order, channel, orderId, unknown](const QJsonObject &reply) {
            const std::optional<qint64> state = ServerReply::succeeded(reply)
                ? ReplyValue::integer(ServerReply::dataObject(reply).value(u"payState"_s))
                : std::nullopt;
            if (state == 1) {
                resultArrived(orderId, PaymentResult::Paid, QString());
            } else if (state == 2) {
                resultArrived(orderId, PaymentResult::Refused, u"订单已关闭"_s);
            } else if (state == 0 && !RJPaymentManager::sharedManager()->awaitsResult(orderId)) {
                // Unpaid, and no payment app of this run owes a result for it: it may be paid now.
                PaymentConfirmations::shared().drop(orderId);
                m_confirming.remove(orderId);
                start(order, channel);
            } else {
                unknown();
            }
        },
        [unknown](const HttpError &) { unknown(); });
}

void PaymentFlow::abandon()
{
    m_abandoned = true;
    // The business's prepay order and the order's pay state, still on their way, end here.
    m_helper->cancelAllOperation();
}

bool PaymentFlow::retry(Channel channel)
{
    return m_order && pay(*m_order, channel);
}

void PaymentFlow::resultArrived(const QString &orderId, PaymentResult result, const QString &reason, bool toldElsewhere)
{
    const bool current = m_paying && m_order && m_order->orderId == orderId;
    if (!current && !m_confirming.contains(orderId))
        return;
    if (toldElsewhere)
        PaymentConfirmations::shared().markTold();
    if (result == PaymentResult::UnderWay) {
        if (!current)
            return;
        PaymentConfirmations::shared().add(confirmationOf(*m_order));
        // Told later in the order's own words, should another entry have made it.
        PaymentOrder confirming = *m_order;
        if (const std::optional<Confirmation> kept = PaymentConfirmations::shared().find(orderId))
            confirming.productName = kept->what;
        m_confirming.insert(orderId, confirming);
        m_paying = false;
        m_refusal.clear();
        m_underWayReason = reason;
        emit underWay();
        return;
    }
    const PaymentOrder order = current ? *m_order : m_confirming.value(orderId);
    m_confirming.remove(orderId);
    // Another order's late outcome never ends, pops or fails the payment that runs now.
    const bool own = current || (!m_paying && m_order && m_order->orderId == orderId);
    if (own) {
        // Over before anyone hears of it, so that a retry from a handler is taken.
        m_paying = false;
        m_refusal = result == PaymentResult::Refused ? reason : QString();
    }
    if (!toldElsewhere)
        PaymentConfirmations::shared().settle(orderId, result, reason, true);
    if (!own) {
        emit orderSettled(order, result, reason);
        return;
    }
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
