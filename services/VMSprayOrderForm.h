#pragma once

#include "services/SprayOrderAmount.h"
#include "services/VMCarStoreRow.h"
#include "services/VMSprayOrderRequest.h"
#include "services/VMSprayServiceType.h"

#include <QList>
#include <QString>

#include <optional>

// The choices of a body-repair order, without widgets: the car series and its prices, the
// chosen part services with their damage photos, the repair type, the store, the contact
// and the options, the channel and the coins; which sections and rows they show, the
// amounts in fen and the order they make. Each step comes in once the one before it is
// taken; undoing an earlier choice takes the later ones away but keeps what was typed and
// ticked. The stores themselves belong to the store list.
class VMSprayOrderForm
{
public:
    enum class PaymentRow { Alipay, WeChat, Coins };

    // The sections shown: the picker, the photos, the types, the stores, the contact, the payment.
    int sectionCount() const;

    // A new series: no part is added while its prices are pending; parts chosen before keep
    // the prices they were given.
    const QString &seriesId() const { return m_seriesId; }
    void setSeries(const QString &seriesId);
    bool hasPrices() const { return m_hasPrices; }
    void setPriceTable(const VMSprayPriceTable &table);
    const VMSprayPriceTable &priceTable() const { return m_amount.priceTable(); }

    // The chosen part services, in the order chosen.
    QList<SprayOrderAmount::Service> services() const { return m_amount.services(); }
    bool isFull() const { return m_amount.services().size() >= SprayOrderAmount::maximumServices; }
    // Adds one service of the part; false while the prices are pending or the order is full.
    bool addService(VMSprayPartCode code, VMSprayWork work);
    // Drops every service of the part and returns where they stood. With the last one go the
    // type, the store and the payment.
    QList<int> removeServices(VMSprayPartCode code);
    // The server's paths of the damage photo of the service at `index`.
    void setPhoto(int index, const QString &imagePath, const QString &thumbImagePath);

    // Both types while none is chosen, else the chosen one; none before a part is chosen.
    QList<VMSprayServiceType> typeRows() const;
    const std::optional<VMSprayServiceType> &chosenType() const { return m_type; }
    void chooseType(VMSprayServiceType type);
    // A tap on the chosen type: the choice opens again, and the store and payment go.
    void reopenType();

    // The chosen store, kept apart from the store list, whose pages may still change. The
    // coin row comes with the payment rows when the coins can be offered at that moment.
    const std::optional<VMCarStoreRow> &chosenStore() const { return m_store; }
    void chooseStore(const VMCarStoreRow &store);
    void dropStore();

    void setName(const QString &name) { m_name = name; }
    void setPhoneNo(const QString &phoneNo) { m_phoneNo = phoneNo; }
    void setNightService(bool on) { m_nightService = on; }
    void setDoorService(bool on) { m_doorService = on; }

    // Both channels or the chosen one, then the coin row if it is offered; none before a store.
    QList<PaymentRow> paymentRows() const;
    // The chosen channel: PaymentRow::Alipay or PaymentRow::WeChat.
    const std::optional<PaymentRow> &chosenChannel() const { return m_channel; }
    void chooseChannel(PaymentRow channel);
    // A tap on the chosen channel: both channels again, the coins as they are.
    void reopenChannel() { m_channel.reset(); }
    bool coinRowShown() const { return m_coinRowShown; }
    bool coinsChosen() const { return m_amount.coinsChosen(); }
    // A tap on the coin row: false (and nothing changes) while the coins cannot pay.
    bool toggleCoins();

    qint64 userGoldNumber() const { return m_amount.userGoldNumber(); }
    void setUserGoldNumber(qint64 balance) { m_amount.setUserGoldNumber(balance); }
    CoinOffer coinOffer() const { return m_amount.coinOffer(); }

    qint64 servicesTotalFen() const { return m_amount.servicesTotalFen(); }
    // The coins this order spends: those of the coin row, which only a shown row can choose.
    qint64 goldNum() const { return m_amount.goldNum(); }
    // What is left to pay; 0 when the coins pay it all.
    qint64 totalPriceFen() const { return m_amount.amountFen(); }

    // The order as it stands; its firstServiceWithoutPhoto() says what is still missing.
    VMSprayOrderRequest orderRequest(const QString &mobileNo, const QString &longitude, const QString &latitude) const;

private:
    struct Photo
    {
        QString imagePath;
        QString thumbImagePath;
    };

    void clearPayment();

    QString m_seriesId;
    bool m_hasPrices = false;
    SprayOrderAmount m_amount;
    QList<Photo> m_photos; // beside m_amount's services, index for index
    std::optional<VMSprayServiceType> m_type;
    std::optional<VMCarStoreRow> m_store;
    QString m_name;
    QString m_phoneNo;
    bool m_nightService = false;
    bool m_doorService = false;
    std::optional<PaymentRow> m_channel;
    bool m_coinRowShown = false;
};
