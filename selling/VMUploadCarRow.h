#pragma once

#include "core/lists/PublishedCarRow.h"

#include <QJsonObject>
#include <QString>

// What one row of the user's published cars shows, read from one record of
// `myUploadCarList` or `myReleaseCarList`: publication time, state, photo, brand and
// series, model, asking price, registration date and mileage, and for a sold car the
// buying merchant. Plain data; VMUploadCarCell shows it. The user centre opens the
// car's view with `carId` and `carOrderId`.
struct VMUploadCarRow : PublishedCarRow
{
    static constexpr double rowHeight = 120;
    static constexpr double merchantRowHeight = 302;

    // carId: `carid`; carOrderId: `id`, the publication record.
    QString sendTime;
    QString stateText;
    QString carImageUrl;
    QString brandAndSeries; // "%@ %@"
    QString modelName;
    QString price; // "￥ %@万"
    QString licenceTime;
    QString drivingRange; // "%@ 万公里"
    // A sold car shows the merchant who bought it.
    bool showsMerchant = false;
    QString carStoreName;
    QString carStoreAddress;
    QString merchantName;
    QString merchantPhoneNo;

    double cellHeight() const override { return showsMerchant ? merchantRowHeight : rowHeight; }
    QString cellKind() const override { return kind(); }
    // The cell kind of published-car rows, under which VMUploadCarCell is registered.
    static QString kind();

    static VMUploadCarRow fromRecord(const QJsonObject &record);
};
