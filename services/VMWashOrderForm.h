#pragma once

#include "services/VMCarStoreRow.h"
#include "services/VMWashOrderRequest.h"
#include "services/VMWashOrderTotal.h"
#include "services/VMWashServiceRow.h"
#include "services/VMWashStep.h"

#include <QList>

#include <optional>

// The choices of a car-wash order and the step the user is on, without widgets: which
// rows each section shows, the amount in fen worked out afresh from the choices, and
// the order they make. A coin choice that can no longer pay (the services changed, the
// balance fell) is dropped at once. The stores themselves belong to the store list.
class VMWashOrderForm
{
public:
    enum class PaymentRow { Alipay, WeChat, Coins };

    VMWashStep step() const { return m_step; }

    // Services, in reply order.
    const QList<VMWashServiceRow> &services() const { return m_services; }
    void appendServices(const QList<VMWashServiceRow> &rows);
    QList<int> chosenServiceIndexes() const;
    QList<int> unchosenServiceIndexes() const;
    // Step 0: a tap on a service flips its choice.
    void toggleService(int index);
    bool hasChosenService() const { return !chosenServiceIndexes().isEmpty(); }
    // The unchosen services have gone: on to the stores.
    void enterStores();

    // The chosen store, kept apart from the store list, whose pages may still change.
    const std::optional<VMCarStoreRow> &chosenStore() const { return m_chosenStore; }
    // Step 1: a tap on a store chooses it.
    void chooseStore(const VMCarStoreRow &store);
    // The other stores have gone: on to the payment, nothing chosen there yet.
    void enterPayment();

    // Step 2: the rows of the payment section, and what their taps do.
    QList<PaymentRow> paymentRows() const;
    std::optional<PaymentRow> chosenChannel() const { return m_channel; }
    bool coinsChosen() const { return m_coinsChosen; }
    // A tap on the coin row: false (and nothing changes) while the coins cannot pay.
    bool toggleCoins();
    void chooseChannel(PaymentRow channel);
    // The other channel has gone: ready to pay.
    void enterReady();

    // A tap on a chosen row of an earlier step.
    void backToServices(int serviceIndex);
    void backToStores();
    void backToPayment();

    qint64 userGoldNumber() const { return m_userGoldNumber; }
    void setUserGoldNumber(qint64 balance);

    VMWashOrderTotal total() const;
    // The coin row's balance and deduction for the current choices.
    CoinOffer coinOffer() const { return total().coins; }

    // The order as it stands.
    VMWashOrderRequest orderRequest(const QString &mobileNo, const QString &longitude, const QString &latitude) const;

private:
    QList<VMWashServiceRow> chosenServices() const;
    // Drops a coin choice that can no longer pay.
    void settleCoins();
    void clearPayment();

    VMWashStep m_step = VMWashStepServices;
    QList<VMWashServiceRow> m_services;
    std::optional<VMCarStoreRow> m_chosenStore;
    std::optional<PaymentRow> m_channel;
    bool m_coinsChosen = false;
    // The coin row shows at the payment step only when there are coins to offer; once
    // the user goes back from paying, it shows whatever it offers.
    bool m_coinRowAlwaysShown = false;
    // What the payment section shows while ready to pay: the rows chosen when the step
    // began, so that coins given back there stay on offer.
    QList<PaymentRow> m_readyRows;
    qint64 m_userGoldNumber = 0;
};
