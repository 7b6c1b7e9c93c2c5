#pragma once

#include <QJsonArray>
#include <QString>

struct StandinRequest;

// One page of a list the app pages through: `pageno` from 1 (a number, or its text) and a
// page size read under `sizeKey` ("pagesize", or "pageSize" for the coin records), 20 when
// absent. A page 0, a page past the end or a malformed value gives an empty page.
namespace ListPage {

QJsonArray of(const QJsonArray &rows, const StandinRequest &request, const QString &sizeKey = QStringLiteral("pagesize"));

} // namespace ListPage
