#pragma once

#include "core/lists/ListRow.h"
#include "services/VMServiceOrderState.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What one row of the user's car-wash or body-repair orders shows, read from one order
// record of `washOrderList`, `sprayOrderList` or their history lists: the creation time
// and state, the store, one line per ordered item, the count and amount, and the ending
// its state gives it. Plain data; VMWashOrderCell and VMSparyOrderCell show it.
struct VMServiceOrderRow : ListRow
{
    enum class Kind { Wash, Spray };

    // One ordered item. A wash line shows its name and "X <count>"; a spray line the part
    // and the service type (the name's first and second words), the price and a picture.
    struct Item
    {
        QString name;
        QString count;
        QString type;
        QString price;
        QString imageUrl;
        bool showLineView = true;
    };

    // Where the item lines start, and the rows' heights without them by ending.
    static constexpr double itemsTop = 140;
    static constexpr double qrCodeHeight = 300;
    static constexpr double appraisalHeight = 238;
    static constexpr double appraisedHeight = 150;
    // The appraisal buttons lie this far below the first item line's top, past the items.
    static constexpr double buttonsTop = 170;

    Kind kind = Kind::Wash;
    QString Id;
    std::optional<qint64> state;
    QString stateText;
    VMServiceOrderState::Ending ending = VMServiceOrderState::Ending::QRCode;
    QString createDate;
    QString storeImageUrl;
    QString storeName;
    QString storeAddress;
    QString praiseRate;
    QString distance;     // "%@ 公里"
    QString serviceCount; // "数量 %@ 总价 %@"
    QList<Item> items;
    // The text of the order's QR code; empty unless the row ends with it.
    QString qrText;
    double height = qrCodeHeight;

    double cellHeight() const override { return height; }
    QString cellKind() const override { return kindName(kind); }

    // The cell kinds, named like their cells: "VMWashOrderCell", "VMSparyOrderCell".
    static QString kindName(Kind kind);
    // The height of one item line: 38 for a wash, 60 for a spray.
    static double itemLineHeight(Kind kind);
    // "{orderId:<id>,state:0}" for a wash, "…state:1}" for a spray: the digit names the
    // kind of order, not its state, and the text is not JSON.
    static QString qrCodeText(Kind kind, const QString &orderId);

    static VMServiceOrderRow fromRecord(Kind kind, const QJsonObject &record);

    // The appraisal the row's buttons announce ("赞" is good): `id`, `orderType` (0 wash,
    // 1 spray), `goodState` (1 good, 0 normal) and `mobileNo`, as `appraiseOrder` takes them.
    QVariantMap appraisalUserInfo(bool good, const QString &mobileNo) const;
};
