#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// What one partner-store row shows, read from one element of a `washStoreList` or
// `sprayStoreList` reply. Values are shown as they come, without unit or format.
struct VMCarStoreRow
{
    QString storeID;         // `id`, sent as the order's `carStoreId`
    QString carStoreImage;   // address of the store's picture
    QString storeName;       // `carStoreName`
    QString storeAdress;     // `carStoreAddress`
    QString highPraiseRate;  // `highPraiseRate`
    QString distance;        // `distance`

    static VMCarStoreRow fromRecord(const QJsonObject &record);
    // One row per element of the reply's `data`, in order; none when `data` is not a list.
    static QList<VMCarStoreRow> rowsFromReply(const QJsonObject &reply);
};
