/*
 * Loads a province's cities from the data manager on the first read and keeps them.
 */
#include "core/refdata/TNProvinceModel.h"

#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNProvinceCityDataManager.h"

QList<std::shared_ptr<TNCityModel>> TNProvinceModel::cityList()
{
    // shared_from_this requires the province to be owned by a std::shared_ptr. An empty result is
    // kept as well, so the query is not run again.
    if (!m_cityList)
        m_cityList = TNProvinceCityDataManager::forSourceType(sourceType)
                         .cityListByProvinceModel(std::static_pointer_cast<TNProvinceModel>(shared_from_this()));
    return *m_cityList;
}
