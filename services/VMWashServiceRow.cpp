/*
 * Reads one wash-service row from a reply record, or a list of rows from a reply's records. Each
 * row carries its prices both as shown text and in fen, along with its coin allowance.
 */
#include "services/VMWashServiceRow.h"

#include "core/lists/ReplyValue.h"
#include "services/Fen.h"

using namespace Qt::StringLiterals;

QString VMWashServiceRow::kind()
{
    return u"washServiceListCell"_s;
}

VMWashServiceRow VMWashServiceRow::fromRecord(const QJsonObject &record)
{
    VMWashServiceRow row;
    row.serviceNo = ReplyValue::text(record.value("washServiceNo"_L1));
    row.serviceName = ReplyValue::text(record.value("washServiceName"_L1));
    row.serviceDescrition = ReplyValue::text(record.value("washServiceMemo"_L1));
    const QJsonValue price = record.value("washPresentMarketPrice"_L1);
    // The shown price and the fen price both come from washPresentMarketPrice; the market price is
    // only shown.
    row.servicePrice = ReplyValue::format(u"￥%1"_s, price);
    row.serviceOriginalPrice = ReplyValue::format(u"￥%1"_s, record.value("washServiceMarketPrice"_L1));
    // An unreadable price counts as 0 fen, so such a service adds nothing to the total.
    row.priceFen = Fen::fromYuan(price).value_or(0);
    // A negative allowance would raise the price; it counts as none.
    row.goldNumber = qMax<qint64>(0, ReplyValue::integer(record.value("goldNum"_L1)).value_or(0));
    // A service allowing no coins hides its coin line and leaves that text empty. Otherwise the
    // text carries the allowance, so 5 coins read as 抵用 5 元.
    row.goldToMoneyHidden = row.goldNumber == 0;
    if (!row.goldToMoneyHidden)
        row.goldToMoneyText = u"卓驿币可抵用 %1 元"_s.arg(row.goldNumber);
    return row;
}

QList<VMWashServiceRow> VMWashServiceRow::rowsFromReply(const QJsonObject &reply)
{
    QList<VMWashServiceRow> rows;
    const QList<QJsonObject> records = ReplyValue::records(reply);
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(fromRecord(record));
    return rows;
}
