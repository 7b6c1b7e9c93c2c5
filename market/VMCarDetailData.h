#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the car detail shows of one `carInfo` reply: plain data, read once from the
// reply's `data` object. A missing value, or one of the wrong kind, shows as an empty
// text rather than a stray format.
struct VMCarDetailData
{
    // The fact rows, in the order the detail shows them.
    enum FactRow : int {
        FactBrand,
        FactSeries,
        FactModelYear,
        FactLicenceTime,
        FactCity,
        FactMileage,
        FactColour,
        FactPrice,
        FactFixedPrice,
        FactContact,
        FactMerchantName,
        FactMerchantPhone,
        FactMerchantAddress,
        FactRowCount,
    };

    // The server's city id to the city's name; none when the id is unknown.
    using CityNameLookup = std::function<std::optional<QString>(const QString &cityId)>;

    QStringList factTitles;     // FactRowCount titles
    QStringList factValues;     // FactRowCount values; the phone row's value is the number
    QStringList configureFlags; // `configureIds` cut into one-character texts
    QString carContect;
    QStringList thumbImages; // one entry per photo, in order
    QStringList hdImages;    // the same photos in high definition
    bool collected = false;
    qint64 seriesLevelId = 0;
    QString norBrandId;
    QString norSeriesId;
    QString norModelId;

    static VMCarDetailData fromCarInfo(const QJsonObject &data, const CityNameLookup &cityNameById);
    // The deposit on a car of this series level, in whole yuan: level × 1000.
    static QString depositAmount(qint64 seriesLevelId);
};
