#include "core/refdata/LTPinyinSortModelFactory.h"

#include "core/refdata/LTPinyinSortItem.h"

#include <algorithm>
#include <array>

namespace {
constexpr int SectionCount = 28; // "*", "A" to "Z", "#"

int sectionOfLetter(char16_t letter)
{
    if (letter == u'*')
        return 0;
    if (letter >= u'A' && letter <= u'Z')
        return 1 + (letter - u'A');
    return SectionCount - 1;
}

QString titleOfSection(int section)
{
    if (section == 0)
        return QStringLiteral("*");
    if (section == SectionCount - 1)
        return QStringLiteral("#");
    return QString(QChar(u'A' + section - 1));
}
} // namespace

LTPinyinSortModelFactory::LTPinyinSortModelFactory(const Items &unsortedArray)
    : unsortedArray(unsortedArray)
{
    sort();
}

void LTPinyinSortModelFactory::sort()
{
    Items ordered = unsortedArray;
    ordered.removeAll(nullptr);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a->compare(*b) < 0; });

    std::array<Items, SectionCount> sections;
    for (const auto &item : std::as_const(ordered))
        sections[sectionOfLetter(item->firstLetter())].append(item);

    sortedSections.clear();
    sortedItems.clear();
    for (int s = 0; s < SectionCount; ++s) {
        if (sections[s].isEmpty())
            continue;
        sortedSections.append(titleOfSection(s));
        sortedItems.append(sections[s]);
    }
}
