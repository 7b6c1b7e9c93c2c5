/*
 * Reads `pageno` and a page-size field into a window of offset and count, and answers list
 * endpoints with that page. page and reply slice a list already in memory; replyPaged asks a Fetch
 * for the window's rows alone. Both replies refuse with "分页参数错误" whenever window gives nothing.
 */
#include "standin/endpoints/Paging.h"

#include "standin/StandinRequest.h"

#include <QJsonArray>

namespace Paging {

std::optional<Window> window(const StandinRequest &request, const QString &sizeKey)
{
    // A missing key takes the fallback; a present one must be a whole number from 1 to `high`, as
    // a number or as its text, or the read gives nothing.
    const auto read = [&request](const QString &key, qint64 fallback, qint64 high) -> std::optional<qint64> {
        if (!request.json.contains(key))
            return fallback;
        return request.integer(key, 1, high, StandinRequest::Form::NumberOrText);
    };
    const std::optional<qint64> number = read(QStringLiteral("pageno"), 1, 1000000);
    const std::optional<qint64> size = read(sizeKey, 20, 100);
    if (!number || !size)
        return std::nullopt;
    // For example pageno 3 with size 20 gives offset 40 and count 20; the largest window starts at
    // 99999900.
    return Window{(*number - 1) * *size, *size};
}

std::optional<QJsonArray> page(const StandinRequest &request, const QList<QJsonObject> &rows, const Present &present,
                               const QString &sizeKey)
{
    const std::optional<Window> asked = window(request, sizeKey);
    if (!asked)
        return std::nullopt;
    QJsonArray answer;
    // The loop stops at the end of the rows, so a page past the end is empty.
    for (qint64 i = asked->offset; i < asked->offset + asked->count && i < rows.size(); ++i)
        answer.append(present ? present(rows.at(i)) : rows.at(i));
    return answer;
}

StandinReply replyPaged(const StandinRequest &request, const Fetch &fetch, const Present &present,
                        const QString &sizeKey)
{
    const std::optional<Window> asked = window(request, sizeKey);
    if (!asked)
        return StandinReply::failure(QStringLiteral("分页参数错误"));
    QJsonArray answer;
    // The fetch decides how many rows come back; they are not cut to the count here.
    for (const QJsonObject &row : fetch(asked->offset, asked->count))
        answer.append(present ? present(row) : row);
    return StandinReply::success(answer);
}

StandinReply reply(const StandinRequest &request, const QList<QJsonObject> &rows, const Present &present,
                   const QString &sizeKey)
{
    const std::optional<QJsonArray> rowsOfPage = page(request, rows, present, sizeKey);
    if (!rowsOfPage)
        return StandinReply::failure(QStringLiteral("分页参数错误"));
    return StandinReply::success(*rowsOfPage);
}

} // namespace Paging
