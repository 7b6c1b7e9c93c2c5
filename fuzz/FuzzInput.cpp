/*
 * Turns libFuzzer's raw bytes into the inputs the targets read: a byte array, a reply object, or a
 * bounded number of lines.
 */
#include "fuzz/FuzzInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace FuzzInput {

QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QJsonObject reply(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    // For example, "[1,2]" becomes {"status":"0","data":[1,2]}. Bytes that are not valid JSON give
    // a null document, whose object() is empty.
    if (document.isArray())
        return {{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("data"), document.array()}};
    return document.object();
}

QList<QByteArray> lines(const std::uint8_t *data, std::size_t size, qsizetype count)
{
    const QByteArray all = bytes(data, size);
    QList<QByteArray> pieces;
    qsizetype from = 0;
    // At most count - 1 cuts are made. With count 2, "a\nb\nc" gives "a" and "b\nc". A count of 0
    // or 1 gives the whole input as one piece.
    while (pieces.size() + 1 < count) {
        const qsizetype end = all.indexOf('\n', from);
        if (end < 0)
            break;
        pieces.append(all.mid(from, end - from));
        from = end + 1;
    }
    // Always appended, so empty input still gives one empty piece.
    pieces.append(all.mid(from));
    return pieces;
}

void quietLogs()
{
    // Turns off every category whose name begins with "velmora.".
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.*=false"));
}

} // namespace FuzzInput
