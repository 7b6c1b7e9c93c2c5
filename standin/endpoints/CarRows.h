#pragma once

#include <QJsonObject>

class StandinServer;

// A demo car as a row of a car list (carList, collectCarList): the keys the car row reads,
// with its first thumbnail as `carImage`.
namespace CarRows {

QJsonObject listRow(const StandinServer &server, const QJsonObject &car);

} // namespace CarRows
