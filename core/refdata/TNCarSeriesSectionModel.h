#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNCarBrandModel;
class TNCarSeriesModel;

// A group of a brand's series, such as one maker's series of that brand.
class TNCarSeriesSectionModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row

    // The object whose list this one came from; held weakly, so a caller keeps the parent it needs.
    std::shared_ptr<TNCarBrandModel> parentBrandModel() const { return m_parentBrandModel.lock(); }
    void setParentBrandModel(const std::shared_ptr<TNCarBrandModel> &parentBrandModel)
    {
        m_parentBrandModel = parentBrandModel;
    }

    // Asked of the data manager of sourceType on the first read, then kept.
    QList<std::shared_ptr<TNCarSeriesModel>> seriesList();
    void setSeriesList(const QList<std::shared_ptr<TNCarSeriesModel>> &seriesList) { m_seriesList = seriesList; }

private:
    std::weak_ptr<TNCarBrandModel> m_parentBrandModel;
    std::optional<QList<std::shared_ptr<TNCarSeriesModel>>> m_seriesList;
};
