#pragma once

#include "core/refdata/LTPinyinSortItem.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

class TNCarSeriesSectionModel;

// A car brand.
class TNCarBrandModel : public LTPinyinSortItem
{
public:
    TNSourceType sourceType = TNSourceTypeNormal;
    QString code; // the id in the set of sourceType; empty for the "不限" row
    QString icon; // image name among the app's images; null for none

    // Asked of the data manager of sourceType on the first read, then kept.
    QList<std::shared_ptr<TNCarSeriesSectionModel>> seriesSectionList();
    void setSeriesSectionList(const QList<std::shared_ptr<TNCarSeriesSectionModel>> &seriesSectionList)
    {
        m_seriesSectionList = seriesSectionList;
    }

private:
    std::optional<QList<std::shared_ptr<TNCarSeriesSectionModel>>> m_seriesSectionList;
};
