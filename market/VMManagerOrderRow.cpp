/*
 * Builds a brokerage-order row from one record in three stages: the common order values, then the
 * price and commission texts, then stacked detail sections. The running bottom of those sections
 * sets the row height. The record's carType and type decide which car fields show, whether an
 * intention section is added, and whether price and commission show as unknown.
 */
#include "market/VMManagerOrderRow.h"

#include "core/lists/ReplyValue.h"
#include "market/VMBuyCarOrderState.h"
#include "market/VMCarType.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString VMManagerOrderRow::cellKind() const
{
    return u"VMManagerOrderCell"_s;
}

VMManagerOrderRow VMManagerOrderRow::fromRecord(const QJsonObject &record)
{
    VMManagerOrderRow row;
    row.readCommonValues(record);
    row.price = ReplyValue::format(u"￥ %1万"_s, record.value("price"_L1));
    row.commission = ReplyValue::format(u"佣金 %1元"_s, record.value("commission"_L1));

    const std::optional<qint64> carType = ReplyValue::integer(record.value("carType"_L1));
    const std::optional<qint64> type = ReplyValue::integer(record.value("type"_L1));
    // Only type 0 shows the record's picture URL. Type 1, a missing type or any other value gets
    // the default image.
    row.picture = type == 0 ? Picture::Url : Picture::Default;

    OrderDetailSection buyer;
    buyer.top = topHeight;
    buyer.header = u"购车人信息"_s;
    buyer.lines = {
        {u"购车人"_s, ReplyValue::text(record.value("name"_L1))},
        {u"购车人电话"_s, ReplyValue::text(record.value("phoneNo"_L1)), false},
    };
    row.sections.append(buyer);
    // Each later section starts at the previous section's bottom, which is tracked here.
    double bottom = buyer.bottom();

    // An order counts as not yet priced when it is type 1 and its state is at or before the quoted
    // state.
    const bool unpriced = type == 1 && row.orderState <= VMBuyCarOrderStateQuoted;
    if (carType == VMCarTypeUsed) {
        row.cardDate = ReplyValue::text(record.value("licenceTime"_L1));
        const std::optional<double> range = number(record.value("drivingRange"_L1));
        // The mileage is rounded to a whole number, so 3.6 becomes "4". A missing or non-numeric
        // value leaves it empty.
        row.miles = range ? QString::number(std::llround(*range)) : QString();
        if (type == 1) {
            row.picture = Picture::Default;
            row.cardDateHidden = true;
            row.milesHidden = true;
            row.sections.append(intentionSection(record, bottom, true));
            bottom = row.sections.last().bottom();
        }
    } else if (carType == VMCarTypeNew) {
        row.cardDateHidden = true;
        row.milesHidden = true;
    }
    // Only new and used kinds get the placeholder texts. A record with another carType, or none,
    // keeps its formatted price and commission.
    if (unpriced && (carType == VMCarTypeUsed || carType == VMCarTypeNew)) {
        row.price = u"￥-万"_s;
        row.commission = u"佣金 -元"_s;
    }
    // The merchant section is optional. When it is absent, the height rests on the last section
    // added before it.
    if (const std::optional<OrderDetailSection> merchant = merchantSection(record, bottom)) {
        row.sections.append(*merchant);
        bottom = merchant->bottom();
    }
    // 10 points of padding go below the last section, so a bottom of 180 gives a 190-point row.
    row.height = bottom + 10;
    return row;
}
