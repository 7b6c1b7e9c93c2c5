#pragma once

#include "core/lists/QuoteRow.h"

#include <QJsonObject>
#include <QString>

// What one dealer's quote shows, read from one quote of a `quoteList` or
// `newCarOrderQuoteList` reply. A quote names its store in a nested `carStoreBean`
// (its id then under `id`) or on itself (its id under `quoteId`). Below the fixed top
// part of 140 points: the price, the commission when the quote has one, the dealer's
// explanation and the contact. Missing values show as empty texts.
struct VMQuotePriceRow : QuoteRow
{
    static constexpr double topHeight = 140;
    static constexpr double heightWithoutCommission = 414;
    static constexpr double heightWithCommission = 452;

    QString createDate;
    QString payState; // "选中", "未选中" or empty
    QString storeImageUrl;
    QString storeName;
    QString storeAddress;
    QString storePraise;
    QString price;      // "%@ 万"
    QString commission; // "%@ 元"; empty when the quote has no commission
    bool hasCommission = false;
    QString memo;
    QString contactName;
    QString contactNo;

    double cellHeight() const override { return hasCommission ? heightWithCommission : heightWithoutCommission; }
    QString cellKind() const override;

    static VMQuotePriceRow fromRecord(const QJsonObject &record);
};
