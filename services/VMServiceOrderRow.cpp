/*
 * Reads one wash or spray order record into a VMServiceOrderRow. A Keys table picks the field
 * names that differ by kind; fromRecord reads the shared fields, turns each item record into an
 * Item through itemOf, takes the state's text and ending from VMServiceOrderState, and sets the
 * height from the ending plus one line per item. The remaining functions give the cell kind name,
 * the line height, the QR text and the appraisal map, each chosen by kind.
 */
#include "services/VMServiceOrderRow.h"

#include "core/lists/ReplyValue.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The record keys that differ between the two kinds of order.
struct Keys
{
    QLatin1StringView state;
    QLatin1StringView count;
    QLatin1StringView money;
    QLatin1StringView items;
    QLatin1StringView itemName;
    QLatin1StringView itemCount;
};

// The wash count key serves both the order's count and each item's count.
const Keys washKeys{"washOrderType"_L1,        "washOrderContentNum"_L1,  "washOrderMoney"_L1,
                    "washOrderContentList"_L1, "washOrderContentName"_L1, "washOrderContentNum"_L1};
// The spray item-count key is empty; itemOf never reads it for a spray.
const Keys sprayKeys{"sprayOrderType"_L1,        "sprayOrderContentNum"_L1,  "sprayOrderMoney"_L1,
                     "sprayOrderContentList"_L1, "sprayOrderContentName"_L1, QLatin1StringView()};

// An empty string when ReplyValue::integer yields no number, otherwise the number's decimal
// digits.
QString wholeNumber(const QJsonValue &value)
{
    const std::optional<qint64> number = ReplyValue::integer(value);
    return number ? QString::number(*number) : QString();
}

VMServiceOrderRow::Item itemOf(VMServiceOrderRow::Kind kind, const Keys &keys, const QJsonObject &record)
{
    VMServiceOrderRow::Item item;
    const QString name = ReplyValue::text(record.value(keys.itemName));
    if (kind == VMServiceOrderRow::Kind::Wash) {
        item.name = name;
        const QString count = wholeNumber(record.value(keys.itemCount));
        // A count of 3 gives "X 3"; a missing count leaves the text empty, not "X ".
        item.count = count.isEmpty() ? QString() : u"X %1"_s.arg(count);
        return item;
    }
    // The part and the service type come as one name, "前保险杠 喷漆"; a name without a
    // blank has no type.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    item.name = words.value(0);
    item.type = words.value(1);
    item.price = ReplyValue::format(u"￥ %1"_s, record.value("price"_L1));
    item.imageUrl = ReplyValue::text(record.value("image"_L1));
    return item;
}

} // namespace

QString VMServiceOrderRow::kindName(Kind kind)
{
    return kind == Kind::Wash ? u"VMWashOrderCell"_s : u"VMSparyOrderCell"_s;
}

double VMServiceOrderRow::itemLineHeight(Kind kind)
{
    return kind == Kind::Wash ? 38 : 60;
}

QString VMServiceOrderRow::qrCodeText(Kind kind, const QString &orderId)
{
    return (kind == Kind::Wash ? u"{orderId:%1,state:0}"_s : u"{orderId:%1,state:1}"_s).arg(orderId);
}

VMServiceOrderRow VMServiceOrderRow::fromRecord(Kind kind, const QJsonObject &record)
{
    // A reference to one of the two file-level tables, chosen once for every lookup below.
    const Keys &keys = kind == Kind::Wash ? washKeys : sprayKeys;
    VMServiceOrderRow row;
    row.kind = kind;
    row.Id = ReplyValue::text(record.value("id"_L1));
    // The state may be absent; text then gives an empty label and ending gives QRCode.
    row.state = ReplyValue::integer(record.value(keys.state));
    row.stateText = VMServiceOrderState::text(row.state);
    row.ending = VMServiceOrderState::ending(row.state);
    row.createDate = ReplyValue::text(record.value("createDate"_L1));
    row.storeImageUrl = ReplyValue::text(record.value("carStoreImage"_L1));
    row.storeName = ReplyValue::text(record.value("carStoreName"_L1));
    row.storeAddress = ReplyValue::text(record.value("carStoreAddress"_L1));
    row.praiseRate = ReplyValue::text(record.value("highPraiseRate"_L1));
    row.distance = ReplyValue::format(u"%1 公里"_s, record.value("distance"_L1));
    row.serviceCount =
        u"数量 %1 总价 %2"_s.arg(wholeNumber(record.value(keys.count)), ReplyValue::text(record.value(keys.money)));

    // A missing or non-array value gives an empty array, so the row has no item lines.
    const QJsonArray items = record.value(keys.items).toArray();
    for (const QJsonValue &item : items)
        row.items.append(itemOf(kind, keys, item.toObject()));
    // The last line of an appraised order has no separator.
    if (row.ending == VMServiceOrderState::Ending::Nothing && !row.items.isEmpty())
        row.items.last().showLineView = false;

    // Example: a spray order with two items and a QR-code ending is 300 + 2 × 60 = 420 high; a
    // wash order awaiting appraisal with three items is 238 + 3 × 38 = 352.
    const double itemsHeight = double(row.items.size()) * itemLineHeight(kind);
    switch (row.ending) {
    case VMServiceOrderState::Ending::QRCode:
        // Only this ending sets qrText; every other row keeps it empty.
        row.qrText = qrCodeText(kind, row.Id);
        row.height = qrCodeHeight + itemsHeight;
        break;
    case VMServiceOrderState::Ending::Appraisal:
        row.height = appraisalHeight + itemsHeight;
        break;
    case VMServiceOrderState::Ending::Nothing:
        row.height = appraisedHeight + itemsHeight;
        break;
    }
    return row;
}

QVariantMap VMServiceOrderRow::appraisalUserInfo(bool good, const QString &mobileNo) const
{
    // A good appraisal sends goodState 1; orderType is 0 for a wash and 1 for a spray.
    return {
        {u"id"_s, Id},
        {u"orderType"_s, kind == Kind::Wash ? 0 : 1},
        {u"goodState"_s, good ? 1 : 0},
        {u"mobileNo"_s, mobileNo},
    };
}
