#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class StandinServer;

// The demo cars' photos: drawn by the stand-in in each car's body colour (`colorHex`),
// `photoCount` of them per car, served at /images/car-<carid>-<n>.png (640 × 480) with a
// thumbnail at /images/car-<carid>-<n>-s.png (200 × 150), n from 1.
namespace CarPhotos {

QString path(const QString &carId, int number, bool thumbnail);
// Serves the photos of every car; each is drawn on its first request.
void addRoutes(StandinServer &server, const QList<QJsonObject> &cars);

} // namespace CarPhotos
