/*
 * Turns the request's plain values into the JSON body of a spray order, and finds the first chosen
 * service still lacking a photo. Both walk the services in choice order. The body folds all
 * services of one part name into a single counted line.
 */
#include "services/VMSprayOrderRequest.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<QString> VMSprayOrderRequest::firstServiceWithoutPhoto() const
{
    for (const Service &service : services) {
        // A service counts as lacking a photo when either path is empty, so a full image without
        // its thumbnail still stops here.
        if (service.imagePath.isEmpty() || service.thumbImagePath.isEmpty())
            return service.partName;
    }
    return std::nullopt;
}

QJsonObject VMSprayOrderRequest::body() const
{
    QJsonArray lines;
    QSet<QString> seen;
    for (const Service &service : services) {
        // Only the first service of a part name makes a line. count_if then counts every service
        // that shares the name, so three door-handle rows give one line with serviceNum 3,
        // carrying the first row's key and photos.
        if (seen.contains(service.partName))
            continue;
        seen.insert(service.partName);
        const auto count = std::count_if(services.cbegin(), services.cend(), [&service](const Service &other) {
            return other.partName == service.partName;
        });
        lines.append(QJsonObject{
            {u"serviceNum"_s, qint64(count)},
            {u"thumbImage"_s, service.thumbImagePath},
            {u"image"_s, service.imagePath},
            {u"serviceName"_s, service.serviceId},
        });
    }
    // serviceType sends self-paid as 0 and any other type as 1. The two flags go out as 0 or 1,
    // and pw, carColor, mineState and state are always sent with fixed values.
    return {
        {u"seriesId"_s, seriesId},
        {u"mobileNo"_s, mobileNo},
        {u"pw"_s, u""_s},
        {u"longitude"_s, longitude},
        {u"latitude"_s, latitude},
        {u"spiderContentList"_s, lines},
        {u"carStoreId"_s, carStoreId},
        {u"series_level_id"_s, seriesLevelId},
        {u"phoneNo"_s, phoneNo},
        {u"doorState"_s, doorState ? 1 : 0},
        {u"nightState"_s, nightState ? 1 : 0},
        {u"serviceType"_s, serviceType == VMSprayServiceTypeSelfPaid ? 0 : 1},
        {u"name"_s, name},
        {u"carColor"_s, u""_s},
        {u"mineState"_s, 0},
        {u"goldNum"_s, goldNum},
        {u"state"_s, 0},
    };
}
