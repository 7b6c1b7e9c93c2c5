#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The `createWashCarOrder` body, from plain values the screen collects on the main
// thread; nothing here touches a row or a widget, so it may be built anywhere.
struct VMWashOrderRequest
{
    QString carStoreId;
    QString longitude;
    QString latitude;
    QStringList serviceNos; // the chosen services, in list order
    QString mobileNo;
    qint64 goldNum = 0; // the coins spent

    // `washOrderContentBeans` holds one {`washOrderContentNum` 1, `washOrderContentId`} per service.
    QJsonObject body() const;
};
