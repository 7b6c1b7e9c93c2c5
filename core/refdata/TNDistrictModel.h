#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNCityModel;

// A district of a city.
class TNDistrictModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row

    // The object whose list this one came from; held weakly, so a caller keeps the parent it needs.
    std::shared_ptr<TNCityModel> parentCityModel() const { return m_parentCityModel.lock(); }
    void setParentCityModel(const std::shared_ptr<TNCityModel> &parentCityModel)
    {
        m_parentCityModel = parentCityModel;
    }

private:
    std::weak_ptr<TNCityModel> m_parentCityModel;
};
