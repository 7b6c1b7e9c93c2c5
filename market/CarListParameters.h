#pragma once

#include "market/VMCarListSortCondition.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The parameters of the car list's `carList` request, kept and changed in place for
// the list's lifetime. Every value keeps its JSON kind: ids are texts, ranges, the car
// type and the page are numbers, and `condition` is the text "-1" until a sort order is
// chosen, a number afterwards.
class CarListParameters
{
public:
    // The served city.
    static constexpr auto servedCityId = "11067";
    static constexpr int pageSize = 20;

    CarListParameters();

    const QJsonObject &paraDic() const { return m_paraDic; }

    // A sort choice of the bar by its text; false, and nothing changed, for another text.
    bool chooseSort(const QString &choice);
    static std::optional<VMCarListSortCondition> sortConditionForChoice(const QString &choice);
    void setBrandId(const QString &brandId);
    // Copies the filter's rules with their kinds; in purpose mode the car type stays.
    void applyFilterRules(const QJsonObject &rules, bool purposeMode);
    // Purpose mode lists used cars only.
    void setPurposeMode();
    void setPage(qint64 page);

private:
    QJsonObject m_paraDic;
};
