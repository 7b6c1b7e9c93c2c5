#pragma once

#include "platform/base/LocationService.h"

#include <QObject>
#include <QString>

// Takes one position fix at launch and keeps it as two decimal texts, which the
// service orders send as `latitude` and `longitude`.
class VMLocationHelper : public QObject, public LocationServiceDelegate
{
    Q_OBJECT
public:
    static VMLocationHelper *sharedHelper();

    QString locationLat() const { return m_locationLat; }
    QString locationLon() const { return m_locationLon; }
    LocationService *locService();

    void getLocationData();

    void didUpdateUserLocation(LocationService *service, const std::optional<LocationCoordinate> &location) override;
    void didFailToLocateUserWithError(LocationService *service, const QString &error) override;

private:
    VMLocationHelper();
    QString m_locationLat = QStringLiteral("33.88829");
    QString m_locationLon = QStringLiteral("117.997566");
    LocationService *m_locService = nullptr;
};
