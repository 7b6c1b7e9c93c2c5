#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class DemoState;
class StandinServer;

// Purchase orders as the order lists show them: one JSON row per order, kept in the demo
// state under the kinds of OrderKinds.h, with the keys the order rows read (`id`, `carId`,
// `series_level_id`, `createDate`, `carType`, `orderState`, `payMentState`, names, `price`,
// `carColorName`, `carColorId` as "#RRGGBB", `type`, `carPic`, `licenceTime`, `drivingRange`,
// the range bounds, `carStoreBean`, `merchantName`, `merchantPhoneNo`, `commission`, and the
// buyer's `name` and `phoneNo`), and `mobileNo` of the member who placed it.
namespace PurchaseOrders {

// The car part of an order for a listed car (data/cars.json).
QJsonObject ofCar(const QJsonObject &car);
// The car part of an order for a wanted model of the catalogue, without a car.
QJsonObject ofModel(const QJsonObject &model, int carType);
// "<prefix><yyyyMMddHHmmss><4-digit number><8 random digits>"
QString newOrderId(DemoState &state, const QString &prefix);
// "yyyy-MM-dd HH:mm:ss" of now.
QString now();

// Stores an order of `kind`; an order without a car in state 20 or later gets its dealers'
// quotes, and from state 25 on the first of them is chosen; an unpaid order gets its deposit.
void add(DemoState &state, const QString &kind, const QJsonObject &order, const QJsonArray &stores);
// The order `id` of any kind, with its kind.
std::optional<std::pair<QString, QJsonObject>> find(DemoState &state, const QString &id);
// Takes the quote for its order: the order becomes unpaid at the quoted price and store,
// and its deposit (series level × 1000 yuan) can be paid.
void chooseQuote(DemoState &state, const QString &kind, const QJsonObject &order, const QString &quoteId);
// The deposit of the order was paid (and marked paid among the payable orders): an unpaid
// order moves on to 30.
void depositPaid(DemoState &state, const QString &orderId);
// Three quotes from the demo stores on a published car, at about `price` (10,000 yuan).
void addCarQuotes(DemoState &state, const QString &carId, double price, const QJsonArray &stores);

// The path of the demo store's picture, served by the order-list area.
QString storeImagePath(qsizetype store);
// A stored row as the app gets it: picture paths become whole addresses.
QJsonObject present(const StandinServer &server, QJsonObject row);

} // namespace PurchaseOrders
