/*
 * Reads the checkCarBeans array from the reply's data object and makes one shared
 * ExistCarDetailRow for each element, in order.
 */
#include "market/VMExistCarDetailCellReoformer.h"

#include "core/net/ServerReply.h"
#include "market/ExistCarDetailRow.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

ListRows VMExistCarDetailCellReoformer::reformData(const QJsonObject &reply) const
{
    // A missing key gives an empty array and so no rows. An element that is not an object becomes
    // an empty object and still yields a row.
    const QJsonArray beans = ServerReply::dataObject(reply).value(u"checkCarBeans"_s).toArray();
    ListRows rows;
    rows.reserve(beans.size());
    for (const QJsonValue &bean : beans)
        rows.append(std::make_shared<const ExistCarDetailRow>(ExistCarDetailRow::fromBean(bean.toObject())));
    return rows;
}
