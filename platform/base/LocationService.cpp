/*
 * Stands in for a location receiver. Starting reads coordinates from the service settings and,
 * when both parse, reports them 200 ms later. Updates and failures reach the delegate only while
 * the service is running.
 */
#include "platform/base/LocationService.h"

#include "platform/base/Dispatch.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/ServiceSettings.h"

LocationService::LocationService(QObject *parent)
    : QObject(parent)
{
}

void LocationService::startUserLocationService()
{
    ServiceCallLog::shared().record(QStringLiteral("location.start"));
    m_running = true;
    const QString lat = ServiceSettings::value(QStringLiteral("location/latitude"));
    const QString lon = ServiceSettings::value(QStringLiteral("location/longitude"));
    bool latOk = false;
    bool lonOk = false;
    const double latitude = lat.toDouble(&latOk);
    const double longitude = lon.toDouble(&lonOk);
    // If either value does not parse as a number, no update comes until a caller delivers one.
    if (latOk && lonOk)
        Dispatch::after(this, 200, [this, latitude, longitude] {
            deliverUpdate(LocationCoordinate{latitude, longitude});
        });
}

void LocationService::stopUserLocationService()
{
    ServiceCallLog::shared().record(QStringLiteral("location.stop"));
    m_running = false;
}

void LocationService::deliverUpdate(const std::optional<LocationCoordinate> &location)
{
    if (m_running && m_delegate)
        m_delegate->didUpdateUserLocation(this, location);
}

void LocationService::deliverFailure(const QString &error)
{
    if (m_running && m_delegate)
        m_delegate->didFailToLocateUserWithError(this, error);
}
