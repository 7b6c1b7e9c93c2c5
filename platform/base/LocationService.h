#pragma once

#include <QObject>

#include <optional>

class LocationService;

struct LocationCoordinate
{
    double latitude = 0;
    double longitude = 0;
};

class LocationServiceDelegate
{
public:
    virtual ~LocationServiceDelegate() = default;
    // An update may come before the service knows where it is: then `location` is empty.
    virtual void didUpdateUserLocation(LocationService *service, const std::optional<LocationCoordinate> &location) = 0;
    virtual void didFailToLocateUserWithError(LocationService *service, const QString &error) = 0;
};

// Position fixes. This desktop has no receiver: the stand-in reports the position
// named in the service settings (location/latitude, location/longitude) shortly
// after it starts, or nothing when none is set. Tests deliver updates themselves.
class LocationService : public QObject
{
    Q_OBJECT
public:
    explicit LocationService(QObject *parent = nullptr);

    void setDelegate(LocationServiceDelegate *delegate) { m_delegate = delegate; }
    LocationServiceDelegate *delegate() const { return m_delegate; }

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return m_running; }

    // What the receiver would report; ignored while the service is stopped.
    void deliverUpdate(const std::optional<LocationCoordinate> &location);
    void deliverFailure(const QString &error);

private:
    LocationServiceDelegate *m_delegate = nullptr;
    bool m_running = false;
};
