#pragma once

#include <QString>

// The kinds of orders and records kept in the demo state's records (DemoRecords), so that the
// areas that write them and the areas that list them name them alike.
namespace OrderKinds {

// A member's bookings and own purchase orders (appointmentOrderList).
inline const QString appointment = QStringLiteral("appointmentOrder");
// Brokerage purchase orders placed for a buyer (newCarBuyOrderList, oldCarBuyOrderList).
inline const QString newCarBuy = QStringLiteral("newCarBuyOrder");
inline const QString oldCarBuy = QStringLiteral("oldCarBuyOrder");
// Dealers' quotes on a purchase order without a car (`orderId`), nested shape.
inline const QString orderQuote = QStringLiteral("orderQuote");
// Dealers' quotes on a car a member published (`carId`), flat shape.
inline const QString carQuote = QStringLiteral("carQuote");
// Service orders, kept by the car-services area; an appraisal changes them.
inline const QString washOrder = QStringLiteral("washOrder");
inline const QString sprayOrder = QStringLiteral("sprayOrder");
// Cars members published for sale, kept by the car-selling area.
inline const QString publishedCar = QStringLiteral("publishedCar");
// The index (DemoRecords::addIndex) of published cars still on sale, by member and by the
// endpoint that published them (`pubilshCar` or `pubilshCarOrder`); the car-selling area keeps it.
inline const QString onSaleIndex = QStringLiteral("onSaleBy");
inline QString onSaleKey(const QString &mobileNo, const QString &endpoint)
{
    return mobileNo + QLatin1Char('\n') + endpoint;
}

} // namespace OrderKinds

// The states of a car-purchase order (`orderState`).
namespace OrderState {
constexpr int finding = 10;
constexpr int quoted = 20;
constexpr int unpaid = 25;
constexpr int appointed = 30; // the deposit is paid from here on
constexpr int payingBalance = 35;
constexpr int collectingDocuments = 40;
constexpr int waitingForLoan = 50;
constexpr int payingDownPayment = 60;
constexpr int handingOver = 70;
constexpr int completed = 100;
} // namespace OrderState
