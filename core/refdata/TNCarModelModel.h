#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNCarSeriesModel;

// A car model (a car type) of a series.
class TNCarModelModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row

    // The object whose list this one came from; held weakly, so a caller keeps the parent it needs.
    std::shared_ptr<TNCarSeriesModel> parentSeriesModel() const { return m_parentSeriesModel.lock(); }
    void setParentSeriesModel(const std::shared_ptr<TNCarSeriesModel> &parentSeriesModel)
    {
        m_parentSeriesModel = parentSeriesModel;
    }

private:
    std::weak_ptr<TNCarSeriesModel> m_parentSeriesModel;
};
