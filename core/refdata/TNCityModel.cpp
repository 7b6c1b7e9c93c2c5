/*
 * Loads a city's districts on demand from the province-city data manager of the city's source
 * type.
 */
#include "core/refdata/TNCityModel.h"

#include "core/refdata/TNDistrictModel.h"
#include "core/refdata/TNProvinceCityDataManager.h"

QList<std::shared_ptr<TNDistrictModel>> TNCityModel::districtList()
{
    // shared_from_this needs the city to be owned by a shared_ptr, and the districts are fetched
    // only on the first call.
    if (!m_districtList)
        m_districtList = TNProvinceCityDataManager::forSourceType(sourceType)
                             .districtListByCityModel(std::static_pointer_cast<TNCityModel>(shared_from_this()));
    return *m_districtList;
}
