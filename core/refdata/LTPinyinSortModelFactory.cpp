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
    // Each item works out its key and letter once and keeps them; the comparisons read
    // the kept keys without copying them.
    Items ordered;
    ordered.reserve(unsortedArray.size());
    for (const auto &item : std::as_const(unsortedArray)) {
        if (item) {
            item->sortKey();
            ordered.append(item);
        }
    }
    // Plain code-unit order of the keys, as LTPinyinSortItem::compare has it.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a->sortKey() < b->sortKey(); });

    std::array<Items, SectionCount> sections;
    for (auto &item : ordered) {
        const int section = sectionOfLetter(item->firstLetter());
        sections[section].append(std::move(item));
    }

    sortedSections.clear();
    sortedItems.clear();
    for (int s = 0; s < SectionCount; ++s) {
        if (sections[s].isEmpty())
            continue;
        sortedSections.append(titleOfSection(s));
        sortedItems.append(sections[s]);
    }
}
