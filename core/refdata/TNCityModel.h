#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNProvinceModel;
class TNDistrictModel;

// A city of a province.
class TNCityModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row

    // The object whose list this one came from; held weakly, so a caller keeps the parent it needs.
    std::shared_ptr<TNProvinceModel> parentProvinceModel() const { return m_parentProvinceModel.lock(); }
    void setParentProvinceModel(const std::shared_ptr<TNProvinceModel> &parentProvinceModel)
    {
        m_parentProvinceModel = parentProvinceModel;
    }

    // Asked of the data manager of sourceType on the first read, then kept.
    QList<std::shared_ptr<TNDistrictModel>> districtList();
    void setDistrictList(const QList<std::shared_ptr<TNDistrictModel>> &districtList) { m_districtList = districtList; }

private:
    std::weak_ptr<TNProvinceModel> m_parentProvinceModel;
    std::optional<QList<std::shared_ptr<TNDistrictModel>>> m_districtList;
};
