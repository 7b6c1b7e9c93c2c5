/*
 * Turns a reply's data object into the texts of a published car. Each field is read through
 * ReplyValue, so a missing one comes out empty. Photos are filtered pair by pair, and the
 * highlight flags are split from one string into single characters.
 */
#include "selling/PublishedCarInfo.h"

#include "core/lists/ReplyValue.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The form has nine highlights; characters past the ninth are dropped.
constexpr int highlightCount = 9;

} // namespace

bool PublishedCarInfo::isShownPhoto(const QString &imageUrl, const QString &thumbnailUrl)
{
    return (imageUrl.startsWith("http://"_L1) || imageUrl.startsWith("https://"_L1)) && !thumbnailUrl.isEmpty();
}

PublishedCarInfo PublishedCarInfo::fromData(const QJsonObject &data)
{
    const auto text = [](const QJsonObject &object, QLatin1StringView key) {
        return ReplyValue::text(object.value(key));
    };
    PublishedCarInfo car;
    for (const QJsonValue &value : data.value("carPicList"_L1).toArray()) {
        const QJsonObject photo = value.toObject();
        const QString image = text(photo, "carImage"_L1);
        const QString thumbnail = text(photo, "carbreviaryImage"_L1);
        // Image and thumbnail are appended together or not at all, so index i in both lists is the
        // same photo.
        if (!isShownPhoto(image, thumbnail))
            continue;
        car.imageUrls.append(image);
        car.thumbnailUrls.append(thumbnail);
    }
    const QJsonObject details = data.value("carDetails"_L1).toObject();
    car.vinNum = text(data, "vinNum"_L1);
    car.modelName = text(details, "modelName"_L1);
    car.licenceTime = text(details, "licenceTime"_L1);
    car.cityName = text(data, "cityName"_L1);
    car.drivingRange = text(details, "drivingRange"_L1);
    car.transferTime = text(details, "transferTime"_L1);
    car.carColorName = text(data, "carColorName"_L1);
    car.price = text(details, "price"_L1);
    const QString flags = text(data, "configureIds"_L1).left(highlightCount);
    // Each character becomes one flag: "10110" gives "1", "0", "1", "1", "0"; a shorter string
    // gives fewer flags.
    for (const QChar flag : flags)
        car.configureFlags.append(QString(flag));
    car.name = text(data, "name"_L1);
    car.phone = text(data, "phone"_L1);
    car.sexIndex = ReplyValue::integer(data.value("sex"_L1)) == 1 ? 1 : 0;
    car.carContect = text(data, "carContect"_L1);
    return car;
}
