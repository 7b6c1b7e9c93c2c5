/*
 * Provides two shared managers, one per source type, each reading either the nor_ or the eva_
 * tables of the cars database. Every query builds new models, stamps them with the manager's
 * sourceType, fills code and name from the columns, and links each child weakly to its parent. The
 * series-group and series models call back into the manager of their own sourceType to load their
 * children, so a chain of groups, series and models stays within one data set.
 */
#include "core/refdata/TNCarBrandSeriesDataManager.h"

#include "core/refdata/ReferenceDatabase.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "core/refdata/TNCarSeriesSectionModel.h"

TNCarBrandSeriesDataManager &TNCarBrandSeriesDataManager::sharedDataManager()
{
    // A function-local static is created on the first call and lives for the rest of the process,
    // one per source type.
    static TNCarBrandSeriesDataManager manager(TNSourceTypeNormal);
    return manager;
}

TNCarBrandSeriesDataManager &TNCarBrandSeriesDataManager::sharedChe300DataManager()
{
    static TNCarBrandSeriesDataManager manager(TNSourceTypeEvaluation);
    return manager;
}

TNCarBrandSeriesDataManager &TNCarBrandSeriesDataManager::forSourceType(TNSourceType sourceType)
{
    // Any source type other than TNSourceTypeNormal gets the evaluation manager.
    return sourceType == TNSourceTypeNormal ? sharedDataManager() : sharedChe300DataManager();
}

QList<std::shared_ptr<TNCarBrandModel>> TNCarBrandSeriesDataManager::brandList() const
{
    QList<std::shared_ptr<TNCarBrandModel>> brands;
    const char *statement = isNormal()
        ? "SELECT brand_id, brand_name, brand_icon, brand_initial FROM nor_brand WHERE bused = 1"
        : "SELECT brand_id, brand_name, brand_icon, brand_initial FROM eva_brand WHERE bused = 1";
    // The callback runs once per result row, and brands are appended in the order the rows arrive.
    ReferenceDatabase::cars().query(statement, {}, [&](const ReferenceDatabase::Row &row) {
        auto brand = std::make_shared<TNCarBrandModel>();
        brand->sourceType = sourceType;
        // A null column becomes an empty string rather than failing.
        brand->code = row[0].value_or(QString());
        brand->name = row[1].value_or(QString());
        brand->icon = row[2].value_or(QString());
        // Sectioned by the stored initial, ordered by id; a brand without an initial
        // keeps the letter unset and takes both from its name when first sorted.
        const QString initial = row[3].value_or(QString());
        // Only the initial's first character is used, so a stored initial of several characters
        // still yields one letter.
        if (!initial.isEmpty())
            brand->setFirstLetter(initial.front().unicode());
        brand->setSortString(brand->code);
        brands.append(brand);
    });
    return brands;
}

QList<std::shared_ptr<TNCarSeriesSectionModel>>
TNCarBrandSeriesDataManager::seriesSectionListByBrandModel(const std::shared_ptr<TNCarBrandModel> &brand) const
{
    QList<std::shared_ptr<TNCarSeriesSectionModel>> groups;
    // A null parent gives an empty list without touching the database; the two lookups below do
    // the same.
    if (!brand)
        return groups;
    // The subquery admits a group only if some series of this brand points to it, and rowid keeps
    // the table's stored order.
    const char *statement = isNormal()
        ? "SELECT series_group_id, series_group_name FROM nor_series_group WHERE series_group_id IN "
          "(SELECT series_group_id FROM nor_series WHERE brand_id = ?) ORDER BY rowid"
        : "SELECT series_group_id, series_group_name FROM eva_series_group WHERE series_group_id IN "
          "(SELECT series_group_id FROM eva_series WHERE brand_id = ?) ORDER BY rowid";
    // The brand's code is bound to the single placeholder.
    ReferenceDatabase::cars().query(statement, {brand->code}, [&](const ReferenceDatabase::Row &row) {
        auto group = std::make_shared<TNCarSeriesSectionModel>();
        group->sourceType = sourceType;
        group->code = row[0].value_or(QString());
        group->name = row[1].value_or(QString());
        // The brand is held weakly, so parentBrandModel returns it only while the caller still
        // owns the brand.
        group->setParentBrandModel(brand);
        groups.append(group);
    });
    return groups;
}

QList<std::shared_ptr<TNCarSeriesModel>>
TNCarBrandSeriesDataManager::seriesListBySeriesSectionModel(const std::shared_ptr<TNCarSeriesSectionModel> &group) const
{
    QList<std::shared_ptr<TNCarSeriesModel>> seriesList;
    if (!group)
        return seriesList;
    // Without ORDER BY, series come in whatever order the database returns them.
    const char *statement = isNormal() ? "SELECT series_id, series_name FROM nor_series WHERE series_group_id = ?"
                                       : "SELECT series_id, series_name FROM eva_series WHERE series_group_id = ?";
    ReferenceDatabase::cars().query(statement, {group->code}, [&](const ReferenceDatabase::Row &row) {
        auto series = std::make_shared<TNCarSeriesModel>();
        series->sourceType = sourceType;
        series->code = row[0].value_or(QString());
        series->name = row[1].value_or(QString());
        // The series keeps the group weakly, the same way a group keeps its brand.
        series->setParentSeriesSectionModel(group);
        seriesList.append(series);
    });
    return seriesList;
}

QList<std::shared_ptr<TNCarModelModel>>
TNCarBrandSeriesDataManager::modelListBySeriesModel(const std::shared_ptr<TNCarSeriesModel> &series) const
{
    QList<std::shared_ptr<TNCarModelModel>> models;
    if (!series)
        return models;
    const char *statement = isNormal() ? "SELECT model_id, model_name FROM nor_model WHERE series_id = ?"
                                       : "SELECT model_id, model_name FROM eva_model WHERE series_id = ?";
    // The series' code is bound to the placeholder, and each model is linked back to the series
    // weakly.
    ReferenceDatabase::cars().query(statement, {series->code}, [&](const ReferenceDatabase::Row &row) {
        auto model = std::make_shared<TNCarModelModel>();
        model->sourceType = sourceType;
        model->code = row[0].value_or(QString());
        model->name = row[1].value_or(QString());
        model->setParentSeriesModel(series);
        models.append(model);
    });
    return models;
}
