#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNCarSeriesSectionModel;
class TNCarModelModel;

// A car series.
class TNCarSeriesModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row

    // The object whose list this one came from; held weakly, so a caller keeps the parent it needs.
    std::shared_ptr<TNCarSeriesSectionModel> parentSeriesSectionModel() const
    {
        return m_parentSeriesSectionModel.lock();
    }
    void setParentSeriesSectionModel(const std::shared_ptr<TNCarSeriesSectionModel> &parentSeriesSectionModel)
    {
        m_parentSeriesSectionModel = parentSeriesSectionModel;
    }

    // Asked of the data manager of sourceType on the first read, then kept.
    QList<std::shared_ptr<TNCarModelModel>> modelList();
    void setModelList(const QList<std::shared_ptr<TNCarModelModel>> &modelList) { m_modelList = modelList; }

private:
    std::weak_ptr<TNCarSeriesSectionModel> m_parentSeriesSectionModel;
    std::optional<QList<std::shared_ptr<TNCarModelModel>>> m_modelList;
};
