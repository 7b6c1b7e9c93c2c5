/*
 * Holds the advanced filter's rule dictionary and turns a tap on a segment row into the values it
 * stands for. Each row's segments come from a static table of title, low and high. segValueChange
 * finds the chosen segment and writes both bounds into the dictionary, or only the low value for
 * the car type, while updateFilterRules stores what the pickers choose. segmentTitles reads the
 * same tables, so a title's index is the segment number that segValueChange takes.
 */
#include "market/CarListFilterRules.h"

#include "market/VMCarType.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

struct Segment
{
    QString title;
    int low;
    int high; // unused for the car type
};

// Age in years, mileage in 10,000 km, price in 10,000 yuan; 999 and 9999 have no upper bound.
const QList<Segment> &segments(CarListFilterRules::SegmentRow row)
{
    // The first age segment starts at 1, not 0, so choosing it writes minCarAge 1 and maxCarAge 2.
    static const QList<Segment> age = {{u"0~2年"_s, 1, 2}, {u"2~5年"_s, 3, 4}, {u"5年以上"_s, 5, 999}};
    // The last segment's low equals the previous segment's high: choosing mileage segment 2 writes
    // minMiles 10 and maxMiles 9999.
    static const QList<Segment> mileage = {{u"0~5万"_s, 0, 5}, {u"5~10万"_s, 6, 10}, {u"10万以上"_s, 10, 9999}};
    static const QList<Segment> price = {{u"0~10万"_s, 0, 10}, {u"10~20万"_s, 11, 20}, {u"20万以上"_s, 20, 9999}};
    // Car-type segments carry the type in low; their high of 0 is never written.
    static const QList<Segment> carType = {{u"新车"_s, VMCarTypeNew, 0}, {u"二手车"_s, VMCarTypeUsed, 0}};
    switch (row) {
    case CarListFilterRules::SegmentRow::Age:
        return age;
    case CarListFilterRules::SegmentRow::Mileage:
        return mileage;
    case CarListFilterRules::SegmentRow::Price:
        return price;
    case CarListFilterRules::SegmentRow::CarType:
        // CarType, and any other value, reaches the car-type table after the switch.
        break;
    }
    return carType;
}

} // namespace

// Starts with empty ids, the widest bounds (age 0 to 999, mileage and price 0 to 9999) and every
// car type.
CarListFilterRules::CarListFilterRules()
    : m_filterRules{
        {u"cityId"_s, u""_s},  {u"brandId"_s, u""_s},        {u"carColorId"_s, u""_s}, {u"minCarAge"_s, 0},
        {u"maxCarAge"_s, 999}, {u"minMiles"_s, 0},           {u"maxMiles"_s, 9999},    {u"minPrice"_s, 0},
        {u"maxPrice"_s, 9999}, {u"carType"_s, VMCarTypeAll},
    }
{
}

void CarListFilterRules::updateFilterRules(const QString &key, const QJsonValue &value)
{
    // The value keeps its JSON kind and replaces any earlier value under the same key; null, bool,
    // array and object values are dropped.
    if (value.isString() || value.isDouble())
        m_filterRules.insert(key, value);
}

void CarListFilterRules::segValueChange(SegmentRow row, int segment)
{
    const QList<Segment> &list = segments(row);
    // Segment -1, or an index one past the table, leaves every rule as it was.
    if (segment < 0 || segment >= list.size())
        return;
    const Segment &chosen = list.at(segment);
    switch (row) {
    case SegmentRow::Age:
        m_filterRules.insert(u"minCarAge"_s, chosen.low);
        m_filterRules.insert(u"maxCarAge"_s, chosen.high);
        break;
    case SegmentRow::Mileage:
        m_filterRules.insert(u"minMiles"_s, chosen.low);
        m_filterRules.insert(u"maxMiles"_s, chosen.high);
        break;
    case SegmentRow::Price:
        m_filterRules.insert(u"minPrice"_s, chosen.low);
        m_filterRules.insert(u"maxPrice"_s, chosen.high);
        break;
    case SegmentRow::CarType:
        m_filterRules.insert(u"carType"_s, chosen.low);
        break;
    }
}

QStringList CarListFilterRules::segmentTitles(SegmentRow row)
{
    QStringList titles;
    for (const Segment &segment : segments(row))
        titles.append(segment.title);
    return titles;
}
