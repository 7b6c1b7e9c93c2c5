/*
 * Builds earning rows in two passes over data.increaseCurve. The first pass finds the largest
 * increaseGold. The second makes one row per element and stores that largest value in each row, so
 * every share is measured against the same top.
 */
#include "usercentre/VMVirtualCoinIncreaseCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "usercentre/VMVirtualCoinIncreaseRow.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Accepts a JSON number or a numeric string; anything else, such as "abc" or null, counts as 0.
double decimalOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok ? number : 0;
}

} // namespace

ListRows VMVirtualCoinIncreaseCellReformer::reformData(const QJsonObject &reply) const
{
    const QJsonArray curve = reply.value(u"data"_s).toObject().value(u"increaseCurve"_s).toArray();
    double topValue = 0;
    // For golds 10, 30 and 20 the top is 30. It starts at 0, so an empty or all-negative curve
    // leaves topValue 0 and every share is 0.
    for (const QJsonValue &element : curve)
        topValue = qMax(topValue, decimalOf(element.toObject().value(u"increaseGold"_s)));
    ListRows rows;
    rows.reserve(curve.size());
    for (const QJsonValue &element : curve) {
        const QJsonObject record = element.toObject();
        auto row = std::make_shared<VMVirtualCoinIncreaseRow>();
        row->name = ReplyValue::text(record.value(u"name"_s));
        row->increaseTimes = ReplyValue::integer(record.value(u"increaseNum"_s)).value_or(0);
        row->increaseCount = ReplyValue::integer(record.value(u"increaseGold"_s)).value_or(0);
        row->topValue = topValue;
        rows.append(std::move(row));
    }
    return rows;
}
