#pragma once

#include "services/VMSprayServiceType.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The `createSprayOrder` body, from plain values the screen collects from its rows and
// fields; nothing here touches a widget.
struct VMSprayOrderRequest
{
    // One chosen part service with its damage photo, in the order chosen.
    struct Service
    {
        QString partName;  // "门把手": rows of one part share it
        QString serviceId; // its service key, "handle_paint"
        QString imagePath; // "" until the photo is uploaded
        QString thumbImagePath;
    };

    QString seriesId;
    QString mobileNo;
    QString longitude;
    QString latitude;
    QList<Service> services;
    QString carStoreId;
    QJsonValue seriesLevelId; // as the price table gave it
    QString phoneNo;
    bool doorState = false;  // pick-up at the door
    bool nightState = false; // night service
    VMSprayServiceType serviceType = VMSprayServiceTypeSelfPaid;
    QString name;
    qint64 goldNum = 0; // the coins spent

    // The part name of the first service, in choice order, without an uploaded photo.
    std::optional<QString> firstServiceWithoutPhoto() const;
    // One order line per part, in the order of its first service, counting its services
    // and carrying the first one's key and photo.
    QJsonObject body() const;
};
