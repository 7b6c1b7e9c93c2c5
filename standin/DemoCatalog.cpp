/*
 * Reads the catalog object into two lookups: the models by `modelId`, and the valuation zones as a
 * set of decimal strings.
 */
#include "standin/DemoCatalog.h"

#include <QJsonArray>

DemoCatalog::DemoCatalog(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    const QJsonArray models = object.value(QStringLiteral("models")).toArray();
    for (const QJsonValue &value : models) {
        const QJsonObject model = value.toObject();
        // QHash::insert replaces, so with a repeated modelId the last record wins. A model with no
        // id is filed under the empty string.
        m_models.insert(model.value(QStringLiteral("modelId")).toString(), model);
    }
    const QJsonArray zones = object.value(QStringLiteral("valuationZones")).toArray();
    for (const QJsonValue &zone : zones)
        m_zones.insert(QString::number(zone.toInt()));
}

const QJsonObject *DemoCatalog::model(const QString &modelId) const
{
    const auto found = m_models.constFind(modelId);
    // Returns null for an unknown id. Otherwise the pointer refers into m_models.
    return found == m_models.cend() ? nullptr : &*found;
}
