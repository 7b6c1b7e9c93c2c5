#pragma once

#include <QList>
#include <QStringList>

#include <memory>

class LTPinyinSortItem;

// Letter sections of a list: "*" first, then "A" to "Z", then "#"; empty ones dropped.
class LTPinyinSortModelFactory
{
public:
    using Items = QList<std::shared_ptr<LTPinyinSortItem>>;

    // Keeps the items and sorts them once.
    explicit LTPinyinSortModelFactory(const Items &unsortedArray);
    template <typename Item>
    static Items itemsOf(const QList<std::shared_ptr<Item>> &items)
    {
        return Items(items.cbegin(), items.cend());
    }

    Items unsortedArray;
    QStringList sortedSections;
    // One list per entry of sortedSections, at the same position.
    QList<Items> sortedItems;

    void sort();
};
