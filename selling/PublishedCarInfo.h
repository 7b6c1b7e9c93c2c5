#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One published car as `myCarInfo` gives it, in the texts its read-only form shows.
// Values are shown as they come; a missing one is an empty text.
struct PublishedCarInfo
{
    // The photos with a web address, in reply order: thumbnails and full-size images.
    QStringList thumbnailUrls;
    QStringList imageUrls;
    QString vinNum;
    QString modelName;
    QString licenceTime;
    QString cityName;
    QString drivingRange;
    QString transferTime;
    QString carColorName;
    QString price;
    // One "0"/"1" flag per highlight, at most the nine the form has.
    QStringList configureFlags;
    QString name;
    QString phone;
    // 0 "先生", 1 "女士"; any other value counts as 0.
    int sexIndex = 0;
    QString carContect;

    // The car under the reply's `data`.
    static PublishedCarInfo fromData(const QJsonObject &data);
    // A photo shows when its full-size address is a web address ("http://" or "https://")
    // and it has a thumbnail.
    static bool isShownPhoto(const QString &imageUrl, const QString &thumbnailUrl);
};
