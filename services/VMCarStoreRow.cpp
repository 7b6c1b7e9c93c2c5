/*
 * Parses one store record into a row and measures its height from the wrapped address, using the
 * same constants the cell lays itself out with, so the list's row heights and the cell's label
 * positions agree.
 */
#include "services/VMCarStoreRow.h"

#include "core/lists/ReplyValue.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <limits>

using namespace Qt::StringLiterals;

QString VMCarStoreRow::kind()
{
    return u"VMCarStoreCell"_s;
}

VMCarStoreRow VMCarStoreRow::fromRecord(const QJsonObject &record)
{
    VMCarStoreRow row;
    // Every field is read as text through ReplyValue, whatever JSON type the record holds.
    row.storeID = ReplyValue::text(record.value("id"_L1));
    row.carStoreImage = ReplyValue::text(record.value("carStoreImage"_L1));
    row.storeName = ReplyValue::text(record.value("carStoreName"_L1));
    row.storeAdress = ReplyValue::text(record.value("carStoreAddress"_L1));
    row.highPraiseRate = ReplyValue::text(record.value("highPraiseRate"_L1));
    row.distance = ReplyValue::text(record.value("distance"_L1));
    row.addressHeight = addressHeightFor(row.storeAdress);
    // Example: an address measuring 15 points gives a detailTop of 34 + 15 + 6 = 55 and a height
    // of 55 + 16 + 15 = 86.
    row.height = row.detailTop() + detailHeight + bottomMargin;
    return row;
}

QList<VMCarStoreRow> VMCarStoreRow::rowsFromReply(const QJsonObject &reply)
{
    QList<VMCarStoreRow> rows;
    const QList<QJsonObject> records = ReplyValue::records(reply);
    rows.reserve(records.size());
    for (const QJsonObject &record : records)
        rows.append(fromRecord(record));
    return rows;
}

int VMCarStoreRow::addressHeightFor(const QString &address)
{
    // The system font at the label's size, as the cell's label has it.
    QFont font = QGuiApplication::font();
    font.setPixelSize(addressFontSize);
    const QFontMetrics metrics(font);
    // The rectangle is as wide as the address label and all but unbounded in height, so only the
    // width decides where the text wraps.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, addressWidth, std::numeric_limits<int>::max() / 2),
                                              Qt::AlignLeft | Qt::TextWordWrap, address);
    // An empty or short address still counts one full line, so the row is never lower than a
    // one-line address.
    return qMax(metrics.height(), bounds.height());
}
