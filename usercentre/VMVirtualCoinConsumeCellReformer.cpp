/*
 * Reads the records of a consumption-log reply through ReplyValue and makes one spending row per
 * record, taking date, name and amount as text.
 */
#include "usercentre/VMVirtualCoinConsumeCellReformer.h"

#include "core/lists/ReplyValue.h"
#include "usercentre/VMVirtualCoinConsumeRow.h"

using namespace Qt::StringLiterals;

ListRows VMVirtualCoinConsumeCellReformer::reformData(const QJsonObject &reply) const
{
    const QList<QJsonObject> records = ReplyValue::records(reply);
    ListRows rows;
    rows.reserve(records.size());
    for (const QJsonObject &record : records) {
        auto row = std::make_shared<VMVirtualCoinConsumeRow>();
        row->consumeDate = ReplyValue::text(record.value(u"consumptionTime"_s));
        row->consumeDetail = ReplyValue::text(record.value(u"consumptionName"_s));
        // The spent amount is shown with a minus sign: consumptionMoney 15 becomes "-15".
        row->consumeCount = ReplyValue::format(u"-%1"_s, record.value(u"consumptionMoney"_s));
        rows.append(std::move(row));
    }
    return rows;
}
