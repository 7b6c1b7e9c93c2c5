#include "services/ServiceCheckout.h"

#include "core/app/OrderListEntries.h"
#include "core/lists/ReplyValue.h"
#include "core/login/Config.h"
#include "core/login/LoginGate.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/PaymentConfirmations.h"
#include "platform/widgets/Screen.h"
#include "services/Fen.h"
#include "ui/VMControlsFactory.h"

using namespace Qt::StringLiterals;

ServiceCheckout::ServiceCheckout(Screen *screen, Kind kind)
    : QObject(screen)
    , m_screen(screen)
    , m_kind(std::move(kind))
    , m_helper(new RJBaseHttpRequestHelper(this))
    , m_payment(new CheckoutPayment(screen))
{
    const auto unpaid = [this] {
        // An order the server or the payment service refused for good (paid, closed) is
        // forgotten: the next tap makes a new one rather than offer it again.
        if (!m_payment->flow()->refusal().isEmpty())
            m_created.reset();
        // What the order holds, or gave back, changes what the coins row can offer.
        fetchCoinBalance();
    };
    connect(m_payment->flow(), &PaymentFlow::cancelled, this, unpaid);
    connect(m_payment->flow(), &PaymentFlow::failed, this, unpaid);
}

void ServiceCheckout::fetchCoinBalance()
{
    m_helper->post(
        ServerAddress::client(u"memberInfo"_s), {{u"mobileNo"_s, Config::getUserNo()}},
        [this](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply))
                return;
            const std::optional<qint64> balance =
                ReplyValue::integer(ServerReply::dataObject(reply).value(u"goldNum"_s));
            if (!balance)
                return;
            m_balance = *balance;
            tellSpendable();
        },
        [](const HttpError &) {});
}

void ServiceCheckout::choicesChanged()
{
    tellSpendable();
}

void ServiceCheckout::tellSpendable()
{
    if (!m_balance || !m_balanceArrived)
        return;
    // The server's balance leaves out what this screen's own unpaid order holds; for choices
    // that pay that order again those coins are still the user's to spend on it.
    m_balanceArrived(*m_balance + (m_choices ? heldCoinsFor(m_choices()) : 0));
}

std::optional<Confirmation> ServiceCheckout::confirming() const
{
    return PaymentConfirmations::shared().ofService(m_kind.endpoint, Config::getUserNo());
}

std::optional<ServiceCheckout::CreatedOrder> ServiceCheckout::confirmingOrderOf(const QJsonObject &body) const
{
    const std::optional<Confirmation> order = confirming();
    if (!order || order->choices != body)
        return std::nullopt;
    const std::optional<qint64> amountFen = Fen::fromYuan(QJsonValue(order->amount));
    if (!amountFen)
        return std::nullopt;
    return CreatedOrder{body, order->orderNo, {*amountFen, order->coins}};
}

qint64 ServiceCheckout::heldCoinsFor(QJsonObject body) const
{
    // An order being confirmed that a screen opened before made holds its coins the same way.
    const std::optional<Confirmation> confirmed = confirming();
    std::optional<CreatedOrder> made = m_created;
    if (!made && confirmed)
        made = CreatedOrder{confirmed->choices, confirmed->orderNo, {0, confirmed->coins}};
    if (!made)
        return 0;
    return heldCoinsOf(*made, std::move(body));
}

qint64 ServiceCheckout::heldCoinsOf(const CreatedOrder &created, QJsonObject body)
{
    QJsonObject made = created.body;
    made.remove(u"goldNum"_s);
    body.remove(u"goldNum"_s);
    return made == body ? created.amounts.goldNum : 0;
}

bool ServiceCheckout::loggedInOrLogIn()
{
    return LoginGate::loggedInOrLogIn(m_screen, [this] { fetchCoinBalance(); });
}

void ServiceCheckout::checkout(const QJsonObject &body, Amounts amounts, PaymentFlow::Channel channel, QWidget *button)
{
    if (m_payment->isBusy())
        return;
    // Busy from this tap until the payment app has answered: a second tap makes no second
    // order and hands nothing more to a payment app.
    if (m_created && m_created->body == body) {
        const BusyGuard::Token busy = m_payment->begin({button});
        pay(*m_created, channel);
        return;
    }
    // An order of this service being confirmed, made here or on a screen the user left: the
    // same choices pay it, and other choices make a second order only when the user says so.
    if (const std::optional<CreatedOrder> adopted = confirmingOrderOf(body)) {
        m_created = adopted;
        const BusyGuard::Token busy = m_payment->begin({button});
        pay(*m_created, channel);
        return;
    }
    const auto makeOrder = [this, body, amounts, channel, button = QPointer<QWidget>(button)] {
        if (m_payment->isBusy())
            return;
        const BusyGuard::Token busy = m_payment->begin({button.data()});
        create(body, amounts, channel, busy);
    };
    if (const std::optional<Confirmation> other = confirming()) {
        m_payment->askBeforeAnotherOrder(
            *other,
            [this] {
                OrderListEntries::userOrders().open(
                    m_screen, {OrderListEntries::UserOrders::List::Consumption, m_kind.orderListTab});
            },
            makeOrder);
        return;
    }
    makeOrder();
}

void ServiceCheckout::create(const QJsonObject &body, Amounts amounts, PaymentFlow::Channel channel,
                             const BusyGuard::Token &busy)
{
    m_helper->post(
        ServerAddress::client(m_kind.endpoint), body,
        [this, busy, body, amounts, channel](const QJsonObject &reply) {
            // Made, the order holds its coins; refused, the server may say the balance changed.
            fetchCoinBalance();
            const QJsonObject data = ServerReply::dataObject(reply);
            const QString orderId = ReplyValue::text(data.value(m_kind.orderIdKey));
            if (!ServerReply::succeeded(reply) || orderId.isEmpty()) {
                m_payment->end();
                // The server's reason (coins short, a store gone) says what no retry can mend.
                const QString info = ServerReply::succeeded(reply) ? QString() : ServerReply::info(reply);
                VMControlsFactory::textOnlyHUD(info.isEmpty() ? m_kind.notCreated : info);
                return;
            }
            m_created = CreatedOrder{body, orderId, serverAmounts(data, amounts)};
            pay(*m_created, channel);
        },
        [this, busy](const HttpError &) {
            // The order may have been made all the same.
            fetchCoinBalance();
            m_payment->end();
            VMControlsFactory::textOnlyHUD(m_kind.notCreated);
        });
}

ServiceCheckout::Amounts ServiceCheckout::serverAmounts(const QJsonObject &data, Amounts shown)
{
    // What is paid is what the server's order asks, which the payment service checks the
    // payment against; a server that does not say is taken to ask what was shown.
    const std::optional<qint64> amountFen = Fen::fromYuan(data.value(u"payMoney"_s));
    const std::optional<qint64> goldNum = ReplyValue::integer(data.value(u"goldNum"_s));
    if (!amountFen || !goldNum || *goldNum < 0)
        return shown;
    if (*amountFen != shown.amountFen || *goldNum != shown.goldNum)
        qWarning("checkout: the server's order asks another amount than the screen showed");
    return {*amountFen, *goldNum};
}

void ServiceCheckout::pay(const CreatedOrder &created, PaymentFlow::Channel channel)
{
    // Only an order the server asks nothing more for is done without a payment.
    if (created.amounts.amountFen <= 0) {
        m_payment->end();
        VMControlsFactory::textOnlyHUD(u"创建订单成功"_s);
        popToRoot(m_screen);
        return;
    }
    PaymentOrder order;
    order.payType = m_kind.payType;
    order.orderId = created.orderId;
    order.amount = Fen::yuanText(created.amounts.amountFen);
    order.coins = int(created.amounts.goldNum);
    order.productName = m_kind.productName;
    order.productDescription = u"%1|%2"_s.arg(int(m_kind.payType)).arg(created.amounts.goldNum);
    order.mobileNo = Config::getUserNo();
    order.service = m_kind.endpoint;
    order.choices = created.body;
    // The same order again after a failed or cancelled payment, by whichever channel is chosen now.
    m_payment->pay(order, channel, channel == PaymentFlow::Channel::Alipay ? m_kind.alipay : m_kind.weChat);
}
