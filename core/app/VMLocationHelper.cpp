/*
 * Lazily makes one location service with the shared helper as its delegate. The first fix replaces
 * the built-in coordinates and stops the service, while a failure or an empty update keeps the
 * previous values.
 */
#include "core/app/VMLocationHelper.h"

VMLocationHelper::VMLocationHelper() = default;

VMLocationHelper *VMLocationHelper::sharedHelper()
{
    static VMLocationHelper helper;
    return &helper;
}

LocationService *VMLocationHelper::locService()
{
    if (!m_locService) {
        m_locService = new LocationService(this);
        m_locService->setDelegate(this);
    }
    return m_locService;
}

void VMLocationHelper::getLocationData()
{
    locService()->startUserLocationService();
}

void VMLocationHelper::didUpdateUserLocation(LocationService *service,
                                             const std::optional<LocationCoordinate> &location)
{
    if (!location)
        return;
    m_locationLat = QString::asprintf("%f", location->latitude);
    m_locationLon = QString::asprintf("%f", location->longitude);
    // After one fix the service is stopped, so later movement is not tracked until getLocationData
    // starts it again.
    service->stopUserLocationService();
}

void VMLocationHelper::didFailToLocateUserWithError(LocationService *, const QString &) {}
