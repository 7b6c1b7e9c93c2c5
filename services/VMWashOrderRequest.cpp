/*
 * Writes the wash order as JSON, with one content entry per chosen service number, each counted 1.
 */
#include "services/VMWashOrderRequest.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

QJsonObject VMWashOrderRequest::body() const
{
    QJsonArray contents;
    // A service number listed twice yields two entries rather than one entry counted 2.
    for (const QString &serviceNo : serviceNos)
        contents.append(QJsonObject{{u"washOrderContentNum"_s, 1}, {u"washOrderContentId"_s, serviceNo}});
    return {
        {u"carStoreId"_s, carStoreId},          {u"longitude"_s, longitude}, {u"latitude"_s, latitude},
        {u"washOrderContentBeans"_s, contents}, {u"mobileNo"_s, mobileNo},   {u"goldNum"_s, goldNum},
    };
}
