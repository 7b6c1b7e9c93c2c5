/*
 * Builds the list-row form of a demo car: eighteen of its fields copied under the same keys, plus
 * a carImage address for the car's first thumbnail.
 */
#include "standin/endpoints/CarRows.h"

#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"

#include <QStringList>

namespace CarRows {

QJsonObject listRow(const StandinServer &server, const QJsonObject &car)
{
    static const QStringList keys = {
        QStringLiteral("carid"),      QStringLiteral("commission"),        QStringLiteral("brandName"),
        QStringLiteral("seriesName"), QStringLiteral("modelName"),         QStringLiteral("drivingRange"),
        QStringLiteral("price"),      QStringLiteral("fixedPrice"),        QStringLiteral("licenceTime"),
        QStringLiteral("carType"),    QStringLiteral("specialOfferState"), QStringLiteral("bargainState"),
        QStringLiteral("norBrandId"), QStringLiteral("norSeriesId"),       QStringLiteral("norModelId"),
        QStringLiteral("cityId"),     QStringLiteral("carColorId"),        QStringLiteral("carColorname"),
    };
    QJsonObject row;
    for (const QString &key : keys)
        row.insert(key, car.value(key));
    row.insert(QStringLiteral("carImage"),
               server.url(CarPhotos::path(car.value(QStringLiteral("carid")).toString(), 1, true)));
    return row;
}

} // namespace CarRows
