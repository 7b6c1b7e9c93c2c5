#pragma once

#include "core/lists/CarRow.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What one car row shows, read from one car record of a `carList` (or favourites)
// reply. Plain data: made on any thread, shown by VMCarListCell on the main thread.
struct VMCarListRow : CarRow
{
    static constexpr double rowHeight = 90;

    // carId: `carid`.
    QJsonValue commissionPrice; // `commission` as it came
    QString commission;         // "佣金%@元"
    QString carImageUrl;
    QString carBrand; // brand and series
    QString carModel;
    QString miles;
    QString carPrice;
    QString carCardDate;
    QString carType;              // "新车", "二手车", or empty when the record has no kind
    QString priviousPriceCaption; // "上牌价" for used cars; empty keeps the layout's caption
    QString priviousPrice;
    QString priceMark;   // "可议价" or "一口价"
    QString specialMark; // "特价车", "团购车" or empty
    bool milesHidden = false;
    bool carCardDateHidden = false;
    bool priviousPriceHidden = false;
    bool priceMarkHidden = false;
    bool specialMarkHidden = false;

    double cellHeight() const override { return rowHeight; }
    QString cellKind() const override { return kind(); }
    // The cell kind of car rows, under which VMCarListCell is registered.
    static QString kind();

    static VMCarListRow fromRecord(const QJsonObject &record);
    // "宝马 3系" from 宝马 and 宝马3系: the series without the brand's name in it.
    static QString brandAndSeriesText(const QString &brandName, const QString &seriesName);
};
