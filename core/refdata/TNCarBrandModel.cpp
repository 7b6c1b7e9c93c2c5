/*
 * Loads a brand's series sections from its sourceType's data manager on the first read and caches
 * them; setSeriesSectionList fills the cache ahead.
 */
#include "core/refdata/TNCarBrandModel.h"

#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "core/refdata/TNCarSeriesSectionModel.h"

QList<std::shared_ptr<TNCarSeriesSectionModel>> TNCarBrandModel::seriesSectionList()
{
    // An empty cached list counts as loaded; only an unset one asks again.
    if (!m_seriesSectionList)
        m_seriesSectionList =
            TNCarBrandSeriesDataManager::forSourceType(sourceType)
                .seriesSectionListByBrandModel(std::static_pointer_cast<TNCarBrandModel>(shared_from_this()));
    return *m_seriesSectionList;
}
