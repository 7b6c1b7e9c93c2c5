#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNCityModel;

// A province.
class TNProvinceModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row

    // Asked of the data manager of sourceType on the first read, then kept.
    QList<std::shared_ptr<TNCityModel>> cityList();
    void setCityList(const QList<std::shared_ptr<TNCityModel>> &cityList) { m_cityList = cityList; }

private:
    std::optional<QList<std::shared_ptr<TNCityModel>>> m_cityList;
};
