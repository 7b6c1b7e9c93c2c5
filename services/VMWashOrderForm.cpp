/*
 * Keeps the wash order's service choices, chosen store, payment choices and current step, and
 * moves between steps through the enter and back methods. Each change to the services or the
 * balance calls settleCoins, which recomputes total() and drops a coin choice the new total can no
 * longer honour. total() is derived afresh from the chosen services and the balance, never stored.
 * paymentRows depends on the step: it is empty before payment and becomes a snapshot once the
 * order is ready.
 */
#include "services/VMWashOrderForm.h"

void VMWashOrderForm::appendServices(const QList<VMWashServiceRow> &rows)
{
    // Each row is taken by value so that its incoming choice can be cleared before it is kept;
    // appended services always start unchosen.
    for (VMWashServiceRow row : rows) {
        row.serviceSelected = false;
        m_services.append(row);
    }
}

QList<int> VMWashOrderForm::chosenServiceIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < m_services.size(); ++i) {
        if (m_services.at(i).serviceSelected)
            indexes.append(i);
    }
    return indexes;
}

QList<int> VMWashOrderForm::unchosenServiceIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < m_services.size(); ++i) {
        if (!m_services.at(i).serviceSelected)
            indexes.append(i);
    }
    return indexes;
}

QList<VMWashServiceRow> VMWashOrderForm::chosenServices() const
{
    QList<VMWashServiceRow> chosen;
    for (const VMWashServiceRow &row : m_services) {
        if (row.serviceSelected)
            chosen.append(row);
    }
    return chosen;
}

void VMWashOrderForm::toggleService(int index)
{
    // Out-of-range indexes are ignored and leave the coin choice alone.
    if (index < 0 || index >= m_services.size())
        return;
    m_services[index].serviceSelected = !m_services.at(index).serviceSelected;
    // Changing the services can lower the allowance or the price below what the chosen coins need,
    // so the coin choice is settled again.
    settleCoins();
}

void VMWashOrderForm::enterStores()
{
    m_step = VMWashStepStores;
}

void VMWashOrderForm::chooseStore(const VMCarStoreRow &store)
{
    m_chosenStore = store;
    // Only the kept copy is marked chosen; the store list's own row is not touched.
    m_chosenStore->storeSelected = true;
}

void VMWashOrderForm::enterPayment()
{
    clearPayment();
    // Coming forward into payment hides an empty coin offer; backToPayment sets this flag again.
    m_coinRowAlwaysShown = false;
    m_step = VMWashStepPayment;
}

QList<VMWashOrderForm::PaymentRow> VMWashOrderForm::paymentRows() const
{
    const CoinOffer coins = coinOffer();
    switch (m_step) {
    case VMWashStepServices:
    case VMWashStepStores:
        return {};
    case VMWashStepPayment:
        // Coins shows as a third row when it is offered, or after the user has come back from the
        // ready step.
        if (coins.shown || m_coinRowAlwaysShown)
            return {PaymentRow::Alipay, PaymentRow::WeChat, PaymentRow::Coins};
        return {PaymentRow::Alipay, PaymentRow::WeChat};
    case VMWashStepReady:
        return m_readyRows;
    }
    return {};
}

bool VMWashOrderForm::toggleCoins()
{
    // Turning coins off is always allowed; turning them on needs a selectable offer.
    if (!m_coinsChosen && !coinOffer().canSelect)
        return false;
    m_coinsChosen = !m_coinsChosen;
    return true;
}

void VMWashOrderForm::chooseChannel(PaymentRow channel)
{
    // Coins are a toggle, not a channel, so choosing them here is ignored.
    if (channel == PaymentRow::Coins)
        return;
    m_channel = channel;
}

void VMWashOrderForm::enterReady()
{
    // The ready rows snapshot the channel and the coins as they are now, channel first, so later
    // coin taps do not reshape the section.
    m_readyRows.clear();
    if (m_channel)
        m_readyRows.append(*m_channel);
    if (m_coinsChosen)
        m_readyRows.append(PaymentRow::Coins);
    m_step = VMWashStepReady;
}

void VMWashOrderForm::backToServices(int serviceIndex)
{
    // An out-of-range index still goes back, just without unchoosing a service.
    if (serviceIndex >= 0 && serviceIndex < m_services.size())
        m_services[serviceIndex].serviceSelected = false;
    // Going back to services drops the store and all payment choices.
    m_chosenStore.reset();
    clearPayment();
    m_step = VMWashStepServices;
}

void VMWashOrderForm::backToStores()
{
    m_chosenStore.reset();
    clearPayment();
    m_step = VMWashStepStores;
}

void VMWashOrderForm::backToPayment()
{
    // Only the channel is cleared, so a coin choice survives going back to payment.
    m_channel.reset();
    m_coinRowAlwaysShown = true;
    m_step = VMWashStepPayment;
}

void VMWashOrderForm::setUserGoldNumber(qint64 balance)
{
    // A negative balance is held as 0.
    m_userGoldNumber = qMax<qint64>(0, balance);
    settleCoins();
}

VMWashOrderTotal VMWashOrderForm::total() const
{
    return VMWashOrderTotal::forChoices(chosenServices(), m_coinsChosen, m_userGoldNumber);
}

VMWashOrderRequest VMWashOrderForm::orderRequest(const QString &mobileNo, const QString &longitude,
                                                 const QString &latitude) const
{
    VMWashOrderRequest request;
    if (m_chosenStore)
        request.carStoreId = m_chosenStore->storeID;
    request.longitude = longitude;
    request.latitude = latitude;
    for (const VMWashServiceRow &row : chosenServices())
        request.serviceNos.append(row.serviceNo);
    request.mobileNo = mobileNo;
    // goldNum comes from total(), so coins that were chosen but can no longer pay send 0.
    request.goldNum = total().goldNum;
    return request;
}

void VMWashOrderForm::settleCoins()
{
    m_coinsChosen = total().coinsChosen;
}

void VMWashOrderForm::clearPayment()
{
    m_channel.reset();
    m_coinsChosen = false;
}
