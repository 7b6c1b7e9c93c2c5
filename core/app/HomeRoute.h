#pragma once

#include <QJsonObject>
#include <QString>

// Where a tap on a home-screen advertisement leads: one table for every advertisement.
struct HomeRoute
{
    enum class Kind {
        None,             // nothing opens
        WebAdvertisement, // the advertisement's own HTML text
        CarWash,
        BodyRepair,
        CarList, // storyboard scene "carListVc"
        SellCar,
        PurchaseOrder,   // storyboard scene "orderManageVc"
        PriceEvaluation, // storyboard scene "judgePrice"
        CarDetail,
        UserProfile, // the profile button's, for a logged-in user; no advertisement leads here
    };

    Kind kind = Kind::None;
    QString carId; // for CarDetail
    QString memo;  // the HTML text, for WebAdvertisement

    // An advertisement of `adInfoList`: with an empty `carId` its `type` picks a feature
    // (1 to 7); "0" is the car list; any other id is that car. A missing or unreadable
    // `carId` counts as the empty one.
    static HomeRoute forAdvertisement(const QJsonObject &advertisement);
    // The storyboard scene a kind opens, or an empty text.
    static QString sceneIdentifier(Kind kind);
    // `type` as a whole number, as it comes in a number or a text; 0 when it is neither.
    static int typeOf(const QJsonValue &type);
};
