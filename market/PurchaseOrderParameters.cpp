/*
 * Builds the JSON request parameters of the purchase-order forms. customerDefaults gives the
 * shared fields as empty texts and zero codes. usedCarDefaults copies them and adds the first
 * segment of each wished range as text. rangesBySegment turns the selected segment indices into
 * numeric bounds through three fixed tables, and depositAmount formats level × 1000 with two
 * decimals.
 */
#include "market/PurchaseOrderParameters.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace PurchaseOrderParameters {

namespace {

using Range = std::pair<int, int>;
// Each table is indexed by segment, and each range's upper end is the next one's lower end, so
// adjacent segments share a boundary value.
constexpr std::array<Range, 3> ageRanges{Range{0, 2}, Range{2, 5}, Range{5, 999}};
constexpr std::array<Range, 3> milesRanges{Range{0, 5}, Range{5, 10}, Range{10, 999}};
constexpr std::array<Range, 3> priceRanges{Range{0, 10}, Range{10, 20}, Range{20, 999}};

Range rangeAt(const std::array<Range, 3> &ranges, int segment)
{
    // The index is clamped before at(), so no segment throws: on ageRanges, 7 becomes 2 and gives
    // {5, 999}, and -1 becomes 0 and gives {0, 2}.
    return ranges.at(std::size_t(qBound(0, segment, int(ranges.size()) - 1)));
}

} // namespace

QJsonObject customerDefaults()
{
    return {
        {u"norModelId"_s, u""_s},
        {u"norSeriesId"_s, u""_s},
        {u"norBrandId"_s, u""_s},
        {u"name"_s, u""_s},
        {u"phoneNo"_s, u""_s},
        {u"mobileNo"_s, u""_s},
        {u"sex"_s, 0},
        {u"payMentState"_s, 0},
        {u"carColorId"_s, u""_s},
        {u"interiorColorId"_s, u""_s},
        {u"expectPrice"_s, u""_s},
    };
}

QJsonObject usedCarDefaults()
{
    QJsonObject defaults = customerDefaults();
    // These texts match entry 0 of each table, the same bounds rangesBySegment(0, 0, 0) gives as
    // numbers.
    defaults.insert(u"minCarAge"_s, u"0"_s);
    defaults.insert(u"maxCarAge"_s, u"2"_s);
    defaults.insert(u"minMiles"_s, u"0"_s);
    defaults.insert(u"maxMiles"_s, u"5"_s);
    defaults.insert(u"minPrice"_s, u"0"_s);
    defaults.insert(u"maxPrice"_s, u"10"_s);
    return defaults;
}

QJsonObject rangesBySegment(int ageSegment, int milesSegment, int priceSegment)
{
    const Range age = rangeAt(ageRanges, ageSegment);
    const Range miles = rangeAt(milesRanges, milesSegment);
    const Range price = rangeAt(priceRanges, priceSegment);
    return {
        {u"minCarAge"_s, age.first},   {u"maxCarAge"_s, age.second}, {u"minMiles"_s, miles.first},
        {u"maxMiles"_s, miles.second}, {u"minPrice"_s, price.first}, {u"maxPrice"_s, price.second},
    };
}

QString depositAmount(qint64 level)
{
    // Level 3 gives "3000.00"; a level of 0 gives "0.00".
    return QString::asprintf("%.2f", double(level) * 1000);
}

} // namespace PurchaseOrderParameters
