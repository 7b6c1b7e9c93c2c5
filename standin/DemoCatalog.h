#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

// The car models the app can pick (data/catalog.json, made from the app's reference data by
// tools/make_catalog.py): names, the business's ids, a guide price and the series level on
// which a deposit rests; and the city ids of the valuation service. Read once, never changed.
class DemoCatalog
{
public:
    DemoCatalog() = default;
    explicit DemoCatalog(const QJsonValue &data);

    // The model by the business's id, with `modelId`, `seriesId`, `brandId`, `brandName`,
    // `seriesName`, `modelName`, `guidePrice` (10,000 yuan) and `level`; null when unknown.
    const QJsonObject *model(const QString &modelId) const;
    bool isValuationZone(const QString &zone) const { return m_zones.contains(zone); }

private:
    QHash<QString, QJsonObject> m_models;
    QSet<QString> m_zones;
};
