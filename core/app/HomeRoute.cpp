/*
 * Turns a home-screen advertisement's JSON into a route. Its carId decides first, and only when
 * there is no carId does its numeric or text type pick a feature.
 */
#include "core/app/HomeRoute.h"

#include "core/app/AppLogging.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Anything else, including a missing value, null or a boolean, gives an empty id, which
// forAdvertisement treats as no car.
QString carIdOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // Ids are texts in the contract; a number is read as its plain text.
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

// Maps the advertisement type codes 1 to 7 to features; every other number, 0 included, opens
// nothing.
HomeRoute::Kind featureOf(int type)
{
    switch (type) {
    case 1:
        return HomeRoute::Kind::WebAdvertisement;
    case 2:
        return HomeRoute::Kind::CarWash;
    case 3:
        return HomeRoute::Kind::BodyRepair;
    case 4:
        return HomeRoute::Kind::CarList;
    case 5:
        return HomeRoute::Kind::SellCar;
    case 6:
        return HomeRoute::Kind::PurchaseOrder;
    case 7:
        return HomeRoute::Kind::PriceEvaluation;
    default:
        return HomeRoute::Kind::None;
    }
}

} // namespace

int HomeRoute::typeOf(const QJsonValue &type)
{
    if (type.isDouble()) {
        const double number = type.toDouble();
        // A number is cut toward zero (2.9 gives 2); one outside the int range, or NaN, which
        // fails both tests, gives 0.
        return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max() ? int(number) : 0;
    }
    if (!type.isString())
        return 0;
    // A text counts by its leading whole number ("2", " 3", "4号"), as a number reading of it would.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d{1,9})"));
    const QRegularExpressionMatch match = leading.match(type.toString());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

HomeRoute HomeRoute::forAdvertisement(const QJsonObject &advertisement)
{
    HomeRoute route;
    const QString carId = carIdOf(advertisement.value(QStringLiteral("carId")));
    if (carId.isEmpty()) {
        const int type = typeOf(advertisement.value(QStringLiteral("type")));
        qCInfo(lcApp) << "advertisement type" << type;
        route.kind = featureOf(type);
        // Only a web advertisement keeps its memo; every other kind leaves it empty.
        if (route.kind == Kind::WebAdvertisement)
            route.memo = advertisement.value(QStringLiteral("memo")).toString();
    } else if (carId == QLatin1String("0")) {
        // A carId of "0", including the number 0 read as text, means the car list rather than a
        // car.
        route.kind = Kind::CarList;
    } else {
        route.kind = Kind::CarDetail;
        route.carId = carId;
    }
    return route;
}

QString HomeRoute::sceneIdentifier(Kind kind)
{
    switch (kind) {
    case Kind::CarList:
        return QStringLiteral("carListVc");
    case Kind::PurchaseOrder:
        return QStringLiteral("orderManageVc");
    case Kind::PriceEvaluation:
        return QStringLiteral("judgePrice");
    case Kind::None:
    case Kind::WebAdvertisement:
    case Kind::CarWash:
    case Kind::BodyRepair:
    case Kind::SellCar:
    case Kind::CarDetail:
    case Kind::UserProfile:
        return {};
    }
    // Reached only by a value outside the enumerators.
    return {};
}
