/*
 * Keeps the car list request's parameters in one JSON object. The constructor starts from the
 * filter's unlimited rules and adds the served city, an empty phone number, the unsorted condition
 * and page 1 of pageSize cars. The other methods each overwrite single keys in place.
 * applyFilterRules copies the filter's rules in, but in purpose mode it skips the car type, which
 * setPurposeMode has fixed to used cars.
 */
#include "market/CarListParameters.h"

#include "market/CarListFilterRules.h"
#include "market/VMCarType.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

CarListParameters::CarListParameters()
    // The filter's unlimited rules, in the served city.
    : m_paraDic(CarListFilterRules().filterRules())
{
    // Replaces the filter's empty city id with the served city.
    m_paraDic.insert(u"cityId"_s, QString::fromLatin1(servedCityId));
    m_paraDic.insert(u"mobileNo"_s, u""_s);
    m_paraDic.insert(u"condition"_s, u"-1"_s);
    m_paraDic.insert(u"modelId"_s, u""_s);
    m_paraDic.insert(u"seriesId"_s, u""_s);
    m_paraDic.insert(u"pageno"_s, 1);
    m_paraDic.insert(u"pagesize"_s, pageSize);
}

std::optional<VMCarListSortCondition> CarListParameters::sortConditionForChoice(const QString &choice)
{
    static const QList<QPair<QString, VMCarListSortCondition>> choices = {
        {u"默认排序"_s, VMCarListSortConditionDefault},       {u"价格最低"_s, VMCarListSortConditionLowestPrice},
        {u"价格最高"_s, VMCarListSortConditionHighestPrice},  {u"车龄最短"_s, VMCarListSortConditionYoungestCar},
        {u"里程最少"_s, VMCarListSortConditionLowestMileage},
    };
    // Matching is by exact text, so a choice with extra spaces finds no condition.
    for (const auto &[text, condition] : choices) {
        if (text == choice)
            return condition;
    }
    return std::nullopt;
}

bool CarListParameters::chooseSort(const QString &choice)
{
    const std::optional<VMCarListSortCondition> condition = sortConditionForChoice(choice);
    if (!condition)
        return false;
    m_paraDic.insert(u"condition"_s, int(*condition));
    return true;
}

void CarListParameters::setBrandId(const QString &brandId)
{
    m_paraDic.insert(u"brandId"_s, brandId);
}

void CarListParameters::applyFilterRules(const QJsonObject &rules, bool purposeMode)
{
    // carType is left out of this list so that purpose mode can keep its value. A key missing from
    // rules keeps its current value, so a partial dictionary changes only the keys it names.
    static const QStringList keys = {u"cityId"_s,   u"brandId"_s,  u"carColorId"_s, u"minCarAge"_s, u"maxCarAge"_s,
                                     u"minMiles"_s, u"maxMiles"_s, u"minPrice"_s,   u"maxPrice"_s};
    for (const QString &key : keys) {
        if (rules.contains(key))
            m_paraDic.insert(key, rules.value(key));
    }
    if (!purposeMode && rules.contains(u"carType"_s))
        m_paraDic.insert(u"carType"_s, rules.value(u"carType"_s));
}

void CarListParameters::setPurposeMode()
{
    m_paraDic.insert(u"carType"_s, VMCarTypeUsed);
}

void CarListParameters::setPage(qint64 page)
{
    m_paraDic.insert(u"pageno"_s, page);
}
