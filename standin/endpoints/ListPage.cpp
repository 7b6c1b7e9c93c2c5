/*
 * Cuts one page out of a list of rows using the request's page number and size. It returns an
 * empty array whenever either value is unreadable or out of range.
 */
#include "standin/endpoints/ListPage.h"

#include "standin/StandinRequest.h"

namespace ListPage {

QJsonArray of(const QJsonArray &rows, const StandinRequest &request, const QString &sizeKey)
{
    using Form = StandinRequest::Form;
    constexpr qint64 defaultSize = 20;
    const bool sized = request.json.contains(sizeKey);
    const std::optional<qint64> page = request.integer(QStringLiteral("pageno"), 0, 1000000, Form::NumberOrText);
    // Without `sized`, an absent size could not be told apart from a malformed one: absent gives
    // 20, while malformed gives nullopt and so an empty page.
    const std::optional<qint64> size = sized ? request.integer(sizeKey, 1, 100, Form::NumberOrText) : defaultSize;
    QJsonArray answer;
    if (!page || !size || *page < 1)
        return answer;
    // Page 3 of size 20 copies rows 40 to 59 and stops early at the list's end, so a page past the
    // end copies nothing.
    for (qint64 i = (*page - 1) * *size; i < *page * *size && i < rows.size(); ++i)
        answer.append(rows.at(i));
    return answer;
}

} // namespace ListPage
