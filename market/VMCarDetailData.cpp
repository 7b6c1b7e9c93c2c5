/*
 * Turns the data object of a carInfo reply into the car detail's plain fields. fromCarInfo reads
 * top-level values from data and car facts from its nested carDetails object. It builds titles and
 * values in FactRow order, with two titles chosen by carType and bargainState, and resolves the
 * city name through a lookup the caller supplies. depositAmount is a separate static helper that
 * turns a series level into the deposit figure.
 */
#include "market/VMCarDetailData.h"

#include "core/lists/ReplyValue.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Typed texts of the reply (names, ids, contacts) come only as texts.
QString textOf(const QJsonValue &value)
{
    // A number or null sent for a text field shows as empty: a name sent as 0 gives "" rather than
    // "0".
    return value.isString() ? value.toString() : QString();
}

} // namespace

VMCarDetailData VMCarDetailData::fromCarInfo(const QJsonObject &data, const CityNameLookup &cityNameById)
{
    VMCarDetailData car;
    const QJsonObject details = data.value(u"carDetails"_s).toObject();

    const QString cityId = textOf(data.value(u"cityId"_s));
    QString cityName;
    // The lookup is skipped for an empty id or an empty function, and a lookup that returns none
    // also leaves the city name empty.
    if (!cityId.isEmpty() && cityNameById)
        cityName = cityNameById(cityId).value_or(QString());

    // A missing or unreadable carType does not compare equal to 1, so the price row is titled
    // "指导价".
    const bool usedCarPrice = ReplyValue::integer(data.value(u"carType"_s)) == 1;
    // A missing or unreadable bargainState counts as 0 and gives "一口价".
    const bool bargain = ReplyValue::integer(data.value(u"bargainState"_s)).value_or(0) != 0;
    const QJsonValue fixedPrice = data.value(u"fixedPrice"_s);
    const QString phone = textOf(data.value(u"phone"_s));

    // The order must follow FactRow, because callers index both lists by it.
    car.factTitles = {u"品牌"_s,
                      u"系列"_s,
                      u"年款"_s,
                      u"上牌时间"_s,
                      u"所在城市"_s,
                      u"行驶里程"_s,
                      u"车辆颜色"_s,
                      usedCarPrice ? u"上牌价"_s : u"指导价"_s,
                      bargain ? u"可议价"_s : u"一口价"_s,
                      u"联系人"_s,
                      u"车商名称"_s,
                      u"车商电话"_s,
                      u"车商地址"_s};
    // Nested facts come from carDetails; colour, contact and merchant fields come from data
    // itself.
    car.factValues = {
        textOf(details.value(u"brandName"_s)),
        textOf(details.value(u"seriesName"_s)),
        textOf(details.value(u"modelName"_s)),
        textOf(details.value(u"licenceTime"_s)),
        cityName,
        ReplyValue::format(u"%1 万公里"_s, details.value(u"drivingRange"_s)),
        textOf(data.value(u"carColorname"_s)),
        ReplyValue::format(u"%1 万"_s, details.value(u"price"_s)),
        fixedPrice.isString() && fixedPrice.toString().isEmpty() ? u"--- 万"_s
                                                                 : ReplyValue::format(u"%1 万"_s, fixedPrice),
        textOf(data.value(u"name"_s)),
        textOf(data.value(u"merchantName"_s)),
        phone,
        textOf(data.value(u"merchantAddress"_s)),
    };

    // Each character becomes one entry: "1011" gives "1", "0", "1", "1".
    for (const QChar flag : textOf(data.value(u"configureIds"_s)))
        car.configureFlags.append(QString(flag));
    car.carContect = textOf(data.value(u"carContect"_s));

    // Both lists get an entry for every photo, so that an index into one is an index into the other.
    const QJsonArray pictures = data.value(u"carPicList"_s).toArray();
    // A non-object entry still adds an empty text to both lists, so they stay the same length.
    for (const QJsonValue &picture : pictures) {
        const QJsonObject record = picture.toObject();
        car.thumbImages.append(textOf(record.value(u"carbreviaryImage"_s)));
        car.hdImages.append(textOf(record.value(u"carImage"_s)));
    }

    car.collected = ReplyValue::integer(data.value(u"collectState"_s)).value_or(0) != 0;
    // A missing level becomes 0, which the detail screen treats as a car that takes no deposit.
    car.seriesLevelId = ReplyValue::integer(data.value(u"series_level_id"_s)).value_or(0);
    car.norBrandId = textOf(data.value(u"norBrandId"_s));
    car.norSeriesId = textOf(data.value(u"norSeriesId"_s));
    car.norModelId = textOf(data.value(u"norModelId"_s));
    return car;
}

QString VMCarDetailData::depositAmount(qint64 seriesLevelId)
{
    // Level 3 gives "3000", a whole number with no decimals.
    return QString::number(seriesLevelId * 1000);
}
