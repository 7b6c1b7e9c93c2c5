#pragma once

#include "services/CoinOffer.h"
#include "services/VMSprayPriceTable.h"

#include <QList>

// The amount of a body-repair order, in fen, always worked out from the current
// choices: the chosen part services at the prices of the current series, less the coins
// when they are chosen and can pay. The coins may pay the whole amount, never more.
class SprayOrderAmount
{
public:
    static constexpr int maximumServices = 12;

    struct Service
    {
        VMSprayPartCode code;
        VMSprayWork work;
        QString serviceKey;
        qint64 priceFen = 0;
    };

    const VMSprayPriceTable &priceTable() const { return m_priceTable; }
    // A new series: every chosen service takes its price from the new table, and the coins
    // its allowance, as the server prices the order.
    void setPriceTable(const VMSprayPriceTable &table);

    // Adds one service of the part (a paint-only part is always painted); false when
    // the order already holds the most services it may.
    bool addService(VMSprayPartCode code, VMSprayWork work);
    // Drops every service of the part; returns how many went.
    int removeServices(VMSprayPartCode code);
    QList<Service> services() const { return m_services; }
    int serviceCount(VMSprayPartCode code) const;

    qint64 userGoldNumber() const { return m_userGoldNumber; }
    void setUserGoldNumber(qint64 balance);
    // Choosing coins that cannot pay is ignored; a later change that leaves the
    // coins unable to pay clears the choice.
    bool coinsChosen() const { return m_coinsChosen; }
    void setCoinsChosen(bool chosen);
    CoinOffer coinOffer() const;
    // The coins spent: the offer's deduction while chosen, else 0.
    qint64 goldNum() const;

    qint64 servicesTotalFen() const;
    // What is left to pay: the services less the coins spent, never below 0.
    qint64 amountFen() const { return servicesTotalFen() - goldNum() * 100; }

private:
    void settleCoins();

    VMSprayPriceTable m_priceTable;
    QList<Service> m_services;
    qint64 m_userGoldNumber = 0;
    bool m_coinsChosen = false;
};
