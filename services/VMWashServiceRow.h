#pragma once

#include "core/lists/ListRow.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What one wash-service row shows and what the order takes from it, read from one
// element of a `washServiceList` reply. Plain data: made on any thread, shown by the
// service row on the main thread.
struct VMWashServiceRow : ListRow
{
    static constexpr double rowHeight = 60;

    QString serviceNo;            // `washServiceNo`, sent back with an order
    QString serviceName;          // `washServiceName`
    QString serviceDescrition;    // `washServiceMemo`
    QString servicePrice;         // "￥%@" of `washPresentMarketPrice`; empty when missing
    QString serviceOriginalPrice; // "￥%@" of `washServiceMarketPrice`, shown struck through
    QString goldToMoneyText;      // "卓驿币可抵用 %ld 元"; empty when the service takes no coins
    bool goldToMoneyHidden = true;
    qint64 goldNumber = 0;        // the coins the service allows
    qint64 priceFen = 0;          // the current price; 0 when missing or unreadable
    bool serviceSelected = false; // the service is chosen

    double cellHeight() const override { return rowHeight; }
    QString cellKind() const override { return kind(); }
    // The cell kind of service rows, under which washServiceListCell is registered.
    static QString kind();

    static VMWashServiceRow fromRecord(const QJsonObject &record);
    // One row per element of the reply's `data`, in order; none when `data` is not a list.
    static QList<VMWashServiceRow> rowsFromReply(const QJsonObject &reply);
};
