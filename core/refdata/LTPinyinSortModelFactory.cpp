#include "core/refdata/LTPinyinSortModelFactory.h"

#include "core/refdata/LTPinyinSortItem.h"

#include <algorithm>
#include <array>
#include <vector>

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
    // Each item's key and letter are asked for once, not in every comparison.
    struct Keyed
    {
        QString key;
        int section;
        std::shared_ptr<LTPinyinSortItem> item;
    };
    std::vector<Keyed> ordered;
    ordered.reserve(size_t(unsortedArray.size()));
    for (const auto &item : std::as_const(unsortedArray)) {
        if (item)
            ordered.push_back({item->sortString(), sectionOfLetter(item->firstLetter()), item});
    }
    // Plain code-unit order of the keys, as LTPinyinSortItem::compare has it.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });

    std::array<Items, SectionCount> sections;
    for (Keyed &keyed : ordered)
        sections[keyed.section].append(std::move(keyed.item));

    sortedSections.clear();
    sortedItems.clear();
    for (int s = 0; s < SectionCount; ++s) {
        if (sections[s].isEmpty())
            continue;
        sortedSections.append(titleOfSection(s));
        sortedItems.append(sections[s]);
    }
}
