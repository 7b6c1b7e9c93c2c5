/*
 * Carries out the steps of a body-repair order form. m_amount holds the prices and the chosen
 * services, m_photos runs beside those services index for index, and the optional type, store and
 * channel gate each later step. Removing the last service or reopening the type clears the store,
 * and dropStore and clearPayment take away the channel and coins. orderRequest gathers everything
 * into a request.
 */
#include "services/VMSprayOrderForm.h"

#include "services/sprayPartTable.h"

// Type is only set with services and store only with a type, so the checks go from the latest step
// back: 6 with a store, 4 with a type, 3 with any service, else only the picker.
int VMSprayOrderForm::sectionCount() const
{
    if (m_store)
        return 6;
    if (m_type)
        return 4;
    return m_amount.services().isEmpty() ? 1 : 3;
}

void VMSprayOrderForm::setSeries(const QString &seriesId)
{
    m_seriesId = seriesId;
    // Parts cannot be added until setPriceTable marks the prices as here.
    m_hasPrices = false;
}

void VMSprayOrderForm::setPriceTable(const VMSprayPriceTable &table)
{
    m_amount.setPriceTable(table);
    m_hasPrices = true;
}

bool VMSprayOrderForm::addService(VMSprayPartCode code, VMSprayWork work)
{
    // The photo slot is appended only when the amount accepts the service, keeping m_photos in
    // step with the services.
    if (!m_hasPrices || !m_amount.addService(code, work))
        return false;
    m_photos.append(Photo());
    return true;
}

QList<int> VMSprayOrderForm::removeServices(VMSprayPartCode code)
{
    QList<int> removed;
    const QList<SprayOrderAmount::Service> services = m_amount.services();
    // Walks backwards so removeAt does not shift indices still to be visited; prepend keeps the
    // result ascending. Services with codes A, B, A and code A remove 2 then 0 and return [0, 2].
    for (int i = int(services.size()) - 1; i >= 0; --i) {
        if (services.at(i).code == code) {
            removed.prepend(i);
            m_photos.removeAt(i);
        }
    }
    // The amount is cut after the photos, since the loop's indices come from its snapshot taken
    // before removal.
    m_amount.removeServices(code);
    if (m_amount.services().isEmpty())
        reopenType();
    return removed;
}

void VMSprayOrderForm::setPhoto(int index, const QString &imagePath, const QString &thumbImagePath)
{
    // An index outside the photo list is ignored.
    if (index >= 0 && index < m_photos.size())
        m_photos[index] = {imagePath, thumbImagePath};
}

QList<VMSprayServiceType> VMSprayOrderForm::typeRows() const
{
    if (m_amount.services().isEmpty())
        return {};
    if (!m_type)
        return {VMSprayServiceTypeSelfPaid, VMSprayServiceTypeInsurance};
    return {*m_type};
}

void VMSprayOrderForm::chooseType(VMSprayServiceType type)
{
    // With no service chosen, the type is left unset.
    if (!m_amount.services().isEmpty())
        m_type = type;
}

void VMSprayOrderForm::reopenType()
{
    m_type.reset();
    dropStore();
}

void VMSprayOrderForm::chooseStore(const VMCarStoreRow &store)
{
    // A store tapped before a type is chosen is ignored.
    if (!m_type)
        return;
    m_store = store;
    m_store->storeSelected = true;
    clearPayment();
    // Whether the coin row shows is fixed from the coin offer at this moment and only changes when
    // a store is chosen again or the payment is cleared.
    m_coinRowShown = m_amount.coinOffer().shown;
}

void VMSprayOrderForm::dropStore()
{
    m_store.reset();
    clearPayment();
}

QList<VMSprayOrderForm::PaymentRow> VMSprayOrderForm::paymentRows() const
{
    if (!m_store)
        return {};
    QList<PaymentRow> rows;
    if (m_channel)
        rows.append(*m_channel);
    else
        rows = {PaymentRow::Alipay, PaymentRow::WeChat};
    if (m_coinRowShown)
        rows.append(PaymentRow::Coins);
    return rows;
}

bool VMSprayOrderForm::toggleCoins()
{
    // Both the row must be shown and the offer must allow selecting; otherwise the choice is left
    // as it is.
    if (!m_coinRowShown || !m_amount.coinOffer().canSelect)
        return false;
    m_amount.setCoinsChosen(!m_amount.coinsChosen());
    return true;
}

void VMSprayOrderForm::chooseChannel(PaymentRow channel)
{
    // Coins is not a channel; choosing it leaves the channel unchanged.
    if (channel != PaymentRow::Coins)
        m_channel = channel;
}

VMSprayOrderRequest VMSprayOrderForm::orderRequest(const QString &mobileNo, const QString &longitude,
                                                   const QString &latitude) const
{
    VMSprayOrderRequest request;
    request.seriesId = m_seriesId;
    request.mobileNo = mobileNo;
    request.longitude = longitude;
    request.latitude = latitude;
    const QList<SprayOrderAmount::Service> services = m_amount.services();
    for (int i = 0; i < services.size(); ++i) {
        // value gives an empty Photo for an index with no entry, so a missing photo sends empty
        // paths.
        const Photo photo = m_photos.value(i);
        request.services.append({sprayPartTable::part(services.at(i).code).name, services.at(i).serviceKey,
                                 photo.imagePath, photo.thumbImagePath});
    }
    request.carStoreId = m_store ? m_store->storeID : QString();
    request.seriesLevelId = m_amount.priceTable().seriesLevelId();
    request.phoneNo = m_phoneNo;
    request.doorState = m_doorService;
    request.nightState = m_nightService;
    // Without a chosen type the request carries self-paid.
    request.serviceType = m_type.value_or(VMSprayServiceTypeSelfPaid);
    request.name = m_name;
    request.goldNum = goldNum();
    return request;
}

void VMSprayOrderForm::clearPayment()
{
    // The channel is forgotten, the coin row hidden and the coins unchosen together, so no coins
    // are spent through a row that is not shown.
    m_channel.reset();
    m_coinRowShown = false;
    m_amount.setCoinsChosen(false);
}
