#pragma once

#include "core/payment/CheckoutPayment.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class RJBaseHttpRequestHelper;

// The end of a service order, car wash or body repair: the login first (after which the
// coin balance is read again), then the order made on the server once for a set of choices
// and paid by the chosen channel through CheckoutPayment. Paying again with the same
// choices, after a failed or cancelled payment, pays the order already made, unless the
// server or the payment service refused it for good (paid or closed: the next tap makes a
// new one); an order with nothing left to pay is done once made. A payment still under way
// keeps its order: the next tap asks where it stands, and until its outcome is known other
// choices make no new one unasked. The order being confirmed is remembered beyond the screen:
// choices that make it pay it on a screen opened later too, and other choices ask the user
// first. The coin balance is read again whenever an order is made or refused, or its payment
// did not go through, so the coins row offers what can be spent: the balance, and for choices
// that make the order already made (or being confirmed), the coins that order holds, so that a
// retry pays it with the same coins. A child of the screen, with its own request helper:
// nothing runs into a screen that is gone.
class ServiceCheckout : public QObject
{
    Q_OBJECT
public:
    // What differs between the services.
    struct Kind
    {
        QString endpoint;   // makes the order: "createWashCarOrder"
        QString orderIdKey; // the order's id in the reply's data: "washCarOrderId"
        RJPayType payType = RJPayTypeWash;
        QString productName;    // Alipay's subject: "洗车"
        QString notCreated;     // the order could not be made
        PaymentMessages alipay; // the payment's outcome, by channel
        PaymentMessages weChat;
        int orderListTab = 0; // where the user's consumption orders show this service's
    };
    // What an order costs, fixed when it is made.
    struct Amounts
    {
        qint64 amountFen = 0;
        qint64 goldNum = 0;
    };

    ServiceCheckout(Screen *screen, Kind kind);

    // Where the coins the user can spend go when the balance arrives, and when the choices
    // change (choicesChanged()); a refusal or a failure leaves them be.
    void setBalanceArrived(std::function<void(qint64 spendable)> arrived) { m_balanceArrived = std::move(arrived); }
    // The order body the screen's choices make now, to tell whether they make the order already made.
    void setChoices(std::function<QJsonObject()> body) { m_choices = std::move(body); }
    void fetchCoinBalance();
    // The choices changed: the coins the unpaid order holds count only for choices that make it.
    void choicesChanged();
    // True when the user is logged in; otherwise the login screen, and the balance read
    // again once the user has logged in.
    bool loggedInOrLogIn();

    // From the pay tap until the payment app has answered; taps meanwhile do nothing.
    bool isBusy() const { return m_payment->isBusy(); }
    // Pays the order of `body` by `channel`, making it first unless the last order made was of
    // the same body, at the amount the server's order asks (`amounts`, the amounts shown, when
    // its reply does not say). `button` is off until the payment app has answered.
    void checkout(const QJsonObject &body, Amounts amounts, PaymentFlow::Channel channel, QWidget *button);
    PaymentFlow *flow() const { return m_payment->flow(); }

private:
    struct CreatedOrder
    {
        QJsonObject body;
        QString orderId;
        Amounts amounts;
    };

    // The amounts of the order the server made, from its reply; `shown` when it does not say.
    static Amounts serverAmounts(const QJsonObject &data, Amounts shown);
    // The coins the order already made holds, when `body` makes that order, whatever its coins.
    qint64 heldCoinsFor(QJsonObject body) const;
    static qint64 heldCoinsOf(const CreatedOrder &created, QJsonObject body);
    void tellSpendable();
    void create(const QJsonObject &body, Amounts amounts, PaymentFlow::Channel channel, const BusyGuard::Token &busy);
    void pay(const CreatedOrder &created, PaymentFlow::Channel channel);
    // The order of this service being confirmed, for this user, when there is one.
    std::optional<Confirmation> confirming() const;
    // That order as made by this screen, when `body` makes it (the screen left and opened again).
    std::optional<CreatedOrder> confirmingOrderOf(const QJsonObject &body) const;

    Screen *m_screen;
    Kind m_kind;
    RJBaseHttpRequestHelper *m_helper;
    CheckoutPayment *m_payment;
    std::optional<CreatedOrder> m_created;
    std::function<void(qint64)> m_balanceArrived;
    std::function<QJsonObject()> m_choices;
    std::optional<qint64> m_balance; // as the server last said: less what unpaid orders hold
};
