#pragma once

#include "core/refdata/TNSourceType.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class TNProvinceModel;
class TNCityModel;
class TNDistrictModel;

// Provinces, cities and districts from cars.db, in the data set of sourceType (the
// valuation service's set has no districts), each with the reading stored for its name.
// Keeps no results.
class TNProvinceCityDataManager
{
public:
    explicit TNProvinceCityDataManager(TNSourceType sourceType)
        : sourceType(sourceType)
    {
    }

    static TNProvinceCityDataManager &sharedDataManager();
    static TNProvinceCityDataManager &sharedChe300DataManager();
    static TNProvinceCityDataManager &forSourceType(TNSourceType sourceType);

    TNSourceType sourceType;

    QList<std::shared_ptr<TNProvinceModel>> provinceList() const;
    QList<std::shared_ptr<TNCityModel>> cityListByProvinceModel(const std::shared_ptr<TNProvinceModel> &province) const;
    QList<std::shared_ptr<TNDistrictModel>> districtListByCityModel(const std::shared_ptr<TNCityModel> &city) const;
    // The name of the city with the server's city id; with several matches the last one.
    std::optional<QString> cityNameByCityId(const QString &cityId) const;
    // The ids of the places with exactly this name (districts in the business's set).
    QStringList cityIdByCityName(const QString &cityName) const;

private:
    bool isNormal() const { return sourceType == TNSourceTypeNormal; }
};
