#pragma once

#include "standin/StandinReply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

struct StandinRequest;

// One page of a list endpoint: `pageno` counts from 1, `pagesize` up to 100 (the app sends 20;
// the coin records name it `pageSize`);
// a page past the end is empty. Either may come as a number or its text; a missing one takes
// page 1 of 20, anything else that is not a whole number in range is refused.
namespace Paging {

using Present = std::function<QJsonObject(const QJsonObject &row)>;

// The rows of the asked page, each through `present` when given; nothing when the paging is refused.
std::optional<QJsonArray> page(const StandinRequest &request, const QList<QJsonObject> &rows,
                               const Present &present = {}, const QString &sizeKey = QStringLiteral("pagesize"));
// Where the asked page starts among the rows and how many it holds; nothing when the paging is refused.
struct Window
{
    qint64 offset = 0;
    qint64 count = 0;
};
std::optional<Window> window(const StandinRequest &request, const QString &sizeKey = QStringLiteral("pagesize"));
// The rows of one page, fetched as such (DemoRecords::newestWhere), so that a list costs the
// same however many rows it has.
using Fetch = std::function<QList<QJsonObject>(qint64 offset, qint64 count)>;
StandinReply replyPaged(const StandinRequest &request, const Fetch &fetch, const Present &present = {},
                        const QString &sizeKey = QStringLiteral("pagesize"));
// {status "0", data: the page}, or the refusal "分页参数错误".
StandinReply reply(const StandinRequest &request, const QList<QJsonObject> &rows, const Present &present = {},
                   const QString &sizeKey = QStringLiteral("pagesize"));

} // namespace Paging
