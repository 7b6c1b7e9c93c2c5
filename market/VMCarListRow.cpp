/*
 * Reads one car record into a VMCarListRow. Texts are formatted from the record's fields. The
 * record's kind, special-offer state, bargain state and fixed price decide which texts and marks
 * the row shows or hides.
 */
#include "market/VMCarListRow.h"

#include "core/lists/ReplyValue.h"
#include "market/VMCarType.h"

using namespace Qt::StringLiterals;

namespace {

QString brandAndSeries(const QJsonValue &brand, const QJsonValue &series)
{
    // A brand text needs both names to be a string or a number. Any other value, a missing one
    // included, leaves carBrand empty.
    if (!(brand.isString() || brand.isDouble()) || !(series.isString() || series.isDouble()))
        return {};
    return VMCarListRow::brandAndSeriesText(ReplyValue::text(brand), ReplyValue::text(series));
}

} // namespace

QString VMCarListRow::kind()
{
    return u"VMCarListCell"_s;
}

// Every occurrence of the brand is cut from the series. For example, brand 宝马 and series 宝马3系 give
// "宝马 3系". With an empty brand the series stays whole and the text starts with a space.
QString VMCarListRow::brandAndSeriesText(const QString &brandName, const QString &seriesName)
{
    QString series = seriesName;
    if (!brandName.isEmpty())
        series.remove(brandName);
    return u"%1 %2"_s.arg(brandName, series);
}

VMCarListRow VMCarListRow::fromRecord(const QJsonObject &record)
{
    VMCarListRow row;
    row.commissionPrice = record.value("commission"_L1);
    row.commission = ReplyValue::format(u"佣金%1元"_s, row.commissionPrice);
    row.carId = ReplyValue::text(record.value("carid"_L1));
    row.carImageUrl = ReplyValue::text(record.value("carImage"_L1));
    row.carBrand = brandAndSeries(record.value("brandName"_L1), record.value("seriesName"_L1));
    row.carModel = ReplyValue::text(record.value("modelName"_L1));
    row.miles = ReplyValue::format(u"%1万公里"_s, record.value("drivingRange"_L1));
    row.carPrice = ReplyValue::format(u"%1万"_s, record.value("price"_L1));

    const QString fixedPrice = ReplyValue::text(record.value("fixedPrice"_L1));
    // A missing or empty fixed price hides both the previous price and the price mark. The price
    // mark is still computed below.
    if (fixedPrice.isEmpty()) {
        row.priviousPriceHidden = true;
        row.priceMarkHidden = true;
    } else {
        row.priviousPrice = fixedPrice + u"万"_s;
    }
    row.carCardDate = ReplyValue::text(record.value("licenceTime"_L1));

    // A record without a readable kind is neither: no kind text and no offer mark.
    const std::optional<qint64> carType = ReplyValue::integer(record.value("carType"_L1));
    // Only a specialOfferState of exactly 1 counts as an offer. A missing value reads as 0.
    const bool specialOffer = ReplyValue::integer(record.value("specialOfferState"_L1)).value_or(0) == 1;
    if (!carType) {
        row.specialMarkHidden = true;
    } else if (*carType == VMCarTypeNew) {
        row.carType = u"新车"_s;
        row.carCardDateHidden = true;
        row.milesHidden = true;
        row.specialMark = specialOffer ? u"团购车"_s : QString();
        row.specialMarkHidden = !specialOffer;
    } else {
        row.carType = u"二手车"_s;
        row.priviousPriceCaption = u"上牌价"_s;
        row.specialMark = specialOffer ? u"特价车"_s : QString();
        row.specialMarkHidden = !specialOffer;
    }
    // A missing or zero bargainState reads as a fixed price, and any nonzero value as negotiable.
    row.priceMark = ReplyValue::integer(record.value("bargainState"_L1)).value_or(0) != 0 ? u"可议价"_s : u"一口价"_s;
    return row;
}
