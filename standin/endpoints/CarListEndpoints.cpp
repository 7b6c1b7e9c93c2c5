#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"
#include "standin/endpoints/CarRows.h"
#include "standin/endpoints/Endpoints.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// A parameter as a number, whether it came as a number or as a numeric text.
double number(const StandinRequest &request, const QString &key, double fallback)
{
    bool ok = false;
    const double value = request.text(key).toDouble(&ok);
    return ok ? value : fallback;
}

// A whole-number parameter kept within [low, high], so that no sent value, however
// large or not a number at all, overflows the paging arithmetic.
qint64 bounded(const StandinRequest &request, const QString &key, double fallback, qint64 low, qint64 high)
{
    const double value = number(request, key, fallback);
    if (std::isnan(value))
        return low;
    return qint64(std::clamp(value, double(low), double(high)));
}

// Whole years since registration; a car without a registration date is new.
int ageOf(const QJsonObject &car)
{
    const QDate registered =
        QDate::fromString(car.value(QStringLiteral("licenceTime")).toString(), QStringLiteral("yyyy-MM"));
    if (!registered.isValid())
        return 0;
    const QDate today = QDate::currentDate();
    const int years = today.year() - registered.year() - (today.month() < registered.month() ? 1 : 0);
    return qMax(0, years);
}

bool matches(const QJsonObject &car, const StandinRequest &request)
{
    const auto sameId = [&](const QString &parameter, const QString &key) {
        const QString wanted = request.text(parameter);
        return wanted.isEmpty() || car.value(key).toString() == wanted;
    };
    if (!sameId(QStringLiteral("brandId"), QStringLiteral("norBrandId"))
        || !sameId(QStringLiteral("seriesId"), QStringLiteral("norSeriesId"))
        || !sameId(QStringLiteral("modelId"), QStringLiteral("norModelId"))
        || !sameId(QStringLiteral("carColorId"), QStringLiteral("carColorId")))
        return false;
    // A city by the business's id, or a region by its administrative code (a province or city takes its districts).
    const QString city = request.text(QStringLiteral("cityId"));
    if (!city.isEmpty() && car.value(QStringLiteral("cityId")).toString() != city
        && !car.value(QStringLiteral("cityCode")).toString().startsWith(city))
        return false;
    const auto within = [&](double value, const QString &low, const QString &high, double unlimited) {
        return value >= number(request, low, 0) && value <= number(request, high, unlimited);
    };
    if (!within(ageOf(car), QStringLiteral("minCarAge"), QStringLiteral("maxCarAge"), 999)
        || !within(car.value(QStringLiteral("drivingRange")).toDouble(), QStringLiteral("minMiles"),
                   QStringLiteral("maxMiles"), 9999)
        || !within(car.value(QStringLiteral("price")).toDouble(), QStringLiteral("minPrice"),
                   QStringLiteral("maxPrice"), 9999))
        return false;
    const qint64 carType = bounded(request, QStringLiteral("carType"), 2, -1, 2);
    return carType != 0 && carType != 1 ? true : car.value(QStringLiteral("carType")).toInt() == carType;
}

// condition: -1 (or none) listing order, 0 lowest price, 1 highest price, 2 youngest car, 3 lowest mileage.
void sortCars(QList<QJsonObject> &cars, int condition)
{
    const auto value = [](const QJsonObject &car, const char *key) { return car.value(QLatin1String(key)).toDouble(); };
    std::stable_sort(cars.begin(), cars.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        switch (condition) {
        case 0:
            return value(a, "price") < value(b, "price");
        case 1:
            return value(a, "price") > value(b, "price");
        case 2: {
            // New cars first, then the latest registrations.
            const QString first = a.value(QStringLiteral("licenceTime")).toString();
            const QString second = b.value(QStringLiteral("licenceTime")).toString();
            return first.isEmpty() != second.isEmpty() ? first.isEmpty() : first > second;
        }
        case 3:
            return value(a, "drivingRange") < value(b, "drivingRange");
        default:
            return a.value(QStringLiteral("carid")).toString().toInt()
                < b.value(QStringLiteral("carid")).toString().toInt();
        }
    });
}

} // namespace

namespace Endpoints {

void registerCarList(StandinServer &server)
{
    CarPhotos::addRoutes(server, server.state().cars().all());

    server.addEndpoint(QStringLiteral("carList"), [&server](const StandinRequest &request) {
        QList<QJsonObject> found;
        for (const QJsonObject &car : server.state().cars().all()) {
            if (matches(car, request))
                found.append(car);
        }
        sortCars(found, int(bounded(request, QStringLiteral("condition"), -1, -1, 4)));

        const qint64 page = bounded(request, QStringLiteral("pageno"), 1, 0, 1000000);
        const qint64 size = bounded(request, QStringLiteral("pagesize"), 20, 1, 100);
        QJsonArray answer;
        // Pages count from 1: page 0 and pages past the end are empty.
        for (qint64 i = (page - 1) * size; page >= 1 && i < page * size && i < found.size(); ++i) {
            answer.append(CarRows::listRow(server, found.at(i)));
        }
        return StandinReply::success(answer);
    });
}

} // namespace Endpoints
