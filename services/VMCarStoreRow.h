#pragma once

#include "core/lists/ListRow.h"
#include "platform/base/PhoneScreen.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What one partner-store row shows, read from one element of a `washStoreList` or
// `sprayStoreList` reply. Values are shown as they come, without unit or format. The
// row's height follows its address, which may wrap over several lines; the store cell
// lays itself out from the same measures.
struct VMCarStoreRow : ListRow
{
    // The cell's measures, in points of a row as wide as the screen.
    static constexpr int rowWidth = PhoneScreen::width;
    static constexpr int textLeft = 108;
    static constexpr int addressTop = 34;
    // The address ends 2 points inside the row's right edge.
    static constexpr int addressWidth = rowWidth - 2 - textLeft;
    static constexpr int addressFontSize = 12;
    static constexpr int detailGap = 6;
    static constexpr int detailHeight = 16;
    static constexpr int bottomMargin = 15;

    QString storeID;        // `id`, sent as the order's `carStoreId`
    QString carStoreImage;  // address of the store's picture
    QString storeName;      // `carStoreName`
    QString storeAdress;    // `carStoreAddress`
    QString highPraiseRate; // `highPraiseRate`
    QString distance;       // `distance`
    int addressHeight = 0;  // the address label's height, all its lines
    double height = 0;      // the bottom of the distance label plus 15
    bool storeSelected = false;

    double cellHeight() const override { return height; }
    QString cellKind() const override { return kind(); }
    // The cell kind of store rows, under which VMCarStoreCell is registered.
    static QString kind();

    int detailTop() const { return addressTop + addressHeight + detailGap; }

    static VMCarStoreRow fromRecord(const QJsonObject &record);
    // One row per element of the reply's `data`, in order; none when `data` is not a list.
    static QList<VMCarStoreRow> rowsFromReply(const QJsonObject &reply);
    // The height of an address label holding `address`: one line at least.
    static int addressHeightFor(const QString &address);
};
