/*
 * Reads one order record of a reply into a VMOrderToBuyRow. fromRecord first fills the fields
 * shared with other order rows through readCommonValues, then sets the price, mileage, licence
 * date and picture choice by car type and order type. It then stacks optional sections below the
 * fixed top part. The layout is computed here, not in the cell: each section's top is the previous
 * bottom, starting at topHeight, and the row's height is the last bottom plus 10. Missing or
 * wrongly typed values become empty texts or zero rather than errors.
 */
#include "market/VMOrderToBuyRow.h"

#include "core/lists/ReplyValue.h"
#include "market/VMBuyCarOrderState.h"
#include "market/VMCarListRow.h"
#include "market/VMCarType.h"
#include "ui/UIColor+Velmora.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A range row: "上限以上" when the upper bound means "no limit" (999 or 9999), else both
// bounds; bounds print as whole numbers. Empty when a bound it needs is missing.
QString rangeText(const QJsonValue &minimum, const QJsonValue &maximum, const QString &openPattern,
                  const QString &closedPattern)
{
    // Both bounds must read as integers; if either yields no value, the row gets an empty text.
    const std::optional<qint64> low = ReplyValue::integer(minimum);
    const std::optional<qint64> high = ReplyValue::integer(maximum);
    if (!low || !high)
        return {};
    // Example: a minimum of 5 and a maximum of 999 with "%1年以上" give "5年以上"; a maximum of 8 with
    // "%1 ~ %2年" gives "5 ~ 8年".
    if (*high == 999 || *high == 9999)
        return openPattern.arg(*low);
    // The chained arg calls fill %1 first and then %2, because each call replaces the
    // lowest-numbered marker still left.
    return closedPattern.arg(*low).arg(*high);
}

QString brandAndSeries(const QJsonValue &brand, const QJsonValue &series)
{
    // Only string or numeric JSON values count. A null, array, object or missing brand or series
    // blanks the whole text rather than showing half of it.
    if (!(brand.isString() || brand.isDouble()) || !(series.isString() || series.isDouble()))
        return {};
    return VMCarListRow::brandAndSeriesText(ReplyValue::text(brand), ReplyValue::text(series));
}

} // namespace

std::optional<double> VMOrderToBuyRow::number(const QJsonValue &value)
{
    bool ok = value.isDouble();
    // A JSON number is taken as it is. Anything else goes through its text, so " 12.5 " reads as
    // 12.5, while a non-string value (whose toString is empty) fails.
    const double result = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
    // NaN and infinities are rejected on both paths.
    return ok && std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
}

QString VMOrderToBuyRow::cellKind() const
{
    return u"VMOrderToBuyCell"_s;
}

void VMOrderToBuyRow::readCommonValues(const QJsonObject &record)
{
    Id = ReplyValue::text(record.value("id"_L1));
    carId = ReplyValue::text(record.value("carId"_L1));
    level = ReplyValue::integer(record.value("series_level_id"_L1)).value_or(0);
    const std::optional<qint64> state = ReplyValue::integer(record.value("orderState"_L1));
    orderState = state.value_or(0);
    createTime = ReplyValue::text(record.value("createDate"_L1));

    const std::optional<qint64> kind = ReplyValue::integer(record.value("carType"_L1));
    // A missing type leaves the text empty; any present value other than VMCarTypeNew shows as a
    // used car.
    carTypeText = !kind ? QString() : *kind == VMCarTypeNew ? u"新车"_s : u"二手车"_s;
    // The raw optional goes to textOfCode, not the defaulted orderState, so a missing state is not
    // read as code 0.
    const QString stateText = BuyCarOrderState::textOfCode(state);
    // The state text is padded with one space on each side, so a text X shows as " X ".
    payStateText = stateText.isEmpty() ? QString() : u" %1 "_s.arg(stateText);
    const std::optional<qint64> payment = ReplyValue::integer(record.value("payMentState"_L1));
    // Payment code 0 shows as full payment; any other present code shows as a loan.
    payTypeText = !payment ? QString() : *payment == 0 ? u"全款"_s : u"贷款"_s;
    carBrand = brandAndSeries(record.value("brandName"_L1), record.value("seriesName"_L1));
    carModel = ReplyValue::text(record.value("modelName"_L1));
    carColorName = ReplyValue::text(record.value("carColorName"_L1));
    const QString colorId = ReplyValue::text(record.value("carColorId"_L1));
    // Drops the first character of the id before parsing; an empty id leaves the colour invalid.
    carColor = colorId.isEmpty() ? QColor() : UIColor::colorWithString(colorId.mid(1));
    carPicUrl = ReplyValue::text(record.value("carPic"_L1));
}

OrderDetailSection VMOrderToBuyRow::intentionSection(const QJsonObject &record, double top, bool lastLineShown)
{
    OrderDetailSection section;
    section.top = top;
    section.header = u"意向信息"_s;
    // lastLineShown is passed as the third member of the price line only; the age and mileage
    // lines keep their defaults.
    section.lines = {
        {u"车龄区间"_s,
         rangeText(record.value("minCarAge"_L1), record.value("maxCarAge"_L1), u"%1年以上"_s, u"%1 ~ %2年"_s)},
        {u"里程区间"_s,
         rangeText(record.value("minMiles"_L1), record.value("maxMiles"_L1), u"%1万公里以上"_s, u"%1 ~ %2万公里"_s)},
        {u"价格区间"_s,
         rangeText(record.value("minPrice"_L1), record.value("maxPrice"_L1), u"%1万以上"_s, u"%1 ~ %2万"_s),
         lastLineShown},
    };
    return section;
}

std::optional<OrderDetailSection> VMOrderToBuyRow::merchantSection(const QJsonObject &record, double top)
{
    // A missing key, a non-object value and an empty object all give an empty store, and then the
    // section is left out.
    const QJsonObject store = record.value("carStoreBean"_L1).toObject();
    if (store.isEmpty())
        return std::nullopt;
    OrderDetailSection section;
    section.top = top;
    section.header = u"商家信息"_s;
    // Store name and address come from the nested object, while the contact name and phone come
    // from the record itself.
    section.lines = {
        {u"店铺名称"_s, ReplyValue::text(store.value("carStoreName"_L1))},
        {u"地址"_s, ReplyValue::text(store.value("carStoreAddress"_L1)), true, true},
        {u"联系人"_s, ReplyValue::text(record.value("merchantName"_L1))},
        {u"联系电话"_s, ReplyValue::text(record.value("merchantPhoneNo"_L1)), false},
    };
    return section;
}

VMOrderToBuyRow VMOrderToBuyRow::fromRecord(const QJsonObject &record)
{
    VMOrderToBuyRow row;
    row.readCommonValues(record);
    row.orderId = row.Id;
    // While the order state is VMBuyCarOrderStateFindCar, the price shows dashes instead of the
    // reply's value.
    row.price = row.orderState == VMBuyCarOrderStateFindCar
        ? u"￥---万"_s
        : ReplyValue::format(u"￥ %1万"_s, record.value("price"_L1));

    double bottom = topHeight;
    // Both values are read as optionals, so a missing carType matches neither branch. The row then
    // keeps its defaults: Picture::None, and a date and mileage that are shown but empty.
    const std::optional<qint64> carType = ReplyValue::integer(record.value("carType"_L1));
    const std::optional<qint64> type = ReplyValue::integer(record.value("type"_L1));
    if (carType == VMCarTypeUsed) {
        row.cardDate = ReplyValue::text(record.value("licenceTime"_L1));
        const std::optional<double> range = number(record.value("drivingRange"_L1));
        // Read in single precision, as the rows always have: one decimal of that.
        row.miles = range ? u"%1 万公里"_s.arg(double(float(*range)), 0, 'f', 1) : QString();
        // Type 1 takes the default picture, hides the date and mileage, and adds the intention
        // section at topHeight. Any type other than 0 or 1 keeps Picture::None.
        if (type == 1) {
            row.picture = Picture::Default;
            row.cardDateHidden = true;
            row.milesHidden = true;
            row.sections.append(intentionSection(record, bottom, false));
            bottom = row.sections.last().bottom();
        } else if (type == 0) {
            row.picture = Picture::Url;
        }
    } else if (carType == VMCarTypeNew) {
        row.cardDateHidden = true;
        row.milesHidden = true;
        // New cars never show a licence date or mileage; only type 0 uses the URL picture.
        row.picture = type == 0 ? Picture::Url : Picture::Default;
    }
    // The merchant section goes below the intention section when there is one, or else straight
    // under the top part.
    if (const std::optional<OrderDetailSection> merchant = merchantSection(record, bottom)) {
        row.sections.append(*merchant);
        bottom = merchant->bottom();
    }
    // Example: a row with no sections has height 110 + 10 = 120; otherwise the height is the last
    // section's bottom plus 10.
    row.height = bottom + 10;
    return row;
}
