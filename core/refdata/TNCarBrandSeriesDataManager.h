#pragma once

#include "core/refdata/TNSourceType.h"

#include <QList>

#include <memory>

class TNCarBrandModel;
class TNCarSeriesSectionModel;
class TNCarSeriesModel;
class TNCarModelModel;

// Brands, series groups, series and models from cars.db, in the data set of sourceType.
// Keeps no results: every call reads the database afresh and makes new models.
class TNCarBrandSeriesDataManager
{
public:
    explicit TNCarBrandSeriesDataManager(TNSourceType sourceType)
        : sourceType(sourceType)
    {
    }

    static TNCarBrandSeriesDataManager &sharedDataManager();       // the business's ids
    static TNCarBrandSeriesDataManager &sharedChe300DataManager(); // the valuation service's ids
    // The shared manager that reads the set of `sourceType`.
    static TNCarBrandSeriesDataManager &forSourceType(TNSourceType sourceType);

    TNSourceType sourceType;

    // Listed brands; each is sectioned by its stored initial and ordered by its id as text.
    QList<std::shared_ptr<TNCarBrandModel>> brandList() const;
    // The groups holding at least one series of the brand.
    QList<std::shared_ptr<TNCarSeriesSectionModel>>
    seriesSectionListByBrandModel(const std::shared_ptr<TNCarBrandModel> &brand) const;
    QList<std::shared_ptr<TNCarSeriesModel>>
    seriesListBySeriesSectionModel(const std::shared_ptr<TNCarSeriesSectionModel> &group) const;
    QList<std::shared_ptr<TNCarModelModel>>
    modelListBySeriesModel(const std::shared_ptr<TNCarSeriesModel> &series) const;

private:
    bool isNormal() const { return sourceType == TNSourceTypeNormal; }
};
