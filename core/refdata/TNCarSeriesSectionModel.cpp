/*
 * Loads a group's series on demand from the data manager of the group's own source type.
 */
#include "core/refdata/TNCarSeriesSectionModel.h"

#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "core/refdata/TNCarSeriesModel.h"

QList<std::shared_ptr<TNCarSeriesModel>> TNCarSeriesSectionModel::seriesList()
{
    // shared_from_this needs the group to be owned by a shared_ptr; the loaded series keep that
    // pointer as their weak parent.
    if (!m_seriesList)
        m_seriesList =
            TNCarBrandSeriesDataManager::forSourceType(sourceType)
                .seriesListBySeriesSectionModel(std::static_pointer_cast<TNCarSeriesSectionModel>(shared_from_this()));
    return *m_seriesList;
}
