/*
 * Loads a series' models on demand from the data manager of the series' own source type.
 */
#include "core/refdata/TNCarSeriesModel.h"

#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "core/refdata/TNCarModelModel.h"

QList<std::shared_ptr<TNCarModelModel>> TNCarSeriesModel::modelList()
{
    // shared_from_this needs the series to be owned by a shared_ptr; the loaded models keep that
    // pointer as their weak parent.
    if (!m_modelList)
        m_modelList = TNCarBrandSeriesDataManager::forSourceType(sourceType)
                          .modelListBySeriesModel(std::static_pointer_cast<TNCarSeriesModel>(shared_from_this()));
    return *m_modelList;
}
