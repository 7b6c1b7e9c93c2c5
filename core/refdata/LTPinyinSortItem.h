#pragma once

#include <QString>

#include <compare>
#include <memory>
#include <optional>

// Something with a name that the letter sections order: by the reading stored with the
// reference data where there is one, else by the pinyin of its name, derived once. Always made by std::make_shared: the
// child lists of the models hand their parent to the data managers as a shared pointer.
class LTPinyinSortItem : public std::enable_shared_from_this<LTPinyinSortItem>
{
public:
    LTPinyinSortItem() = default;
    LTPinyinSortItem(const LTPinyinSortItem &) = delete;
    LTPinyinSortItem &operator=(const LTPinyinSortItem &) = delete;
    virtual ~LTPinyinSortItem();

    QString name;

    QString sortString();
    // The sort string as kept by the item, derived first if need be.
    const QString &sortKey();
    void setSortString(const QString &sortString) { m_sortString = sortString; }
    // The letter that decides the item's section; 0 until derived.
    char16_t firstLetter();
    void setFirstLetter(char16_t firstLetter) { m_firstLetter = firstLetter; }
    // A reading worked out when the data was converted ("CHANG SHA SHI"): the sort string,
    // and its first character the letter. An empty one leaves both to be derived.
    void setStoredReading(const QString &reading);

    // Plain code-unit order of the sort strings: "10" before "9", "Z" before "a".
    std::strong_ordering compare(LTPinyinSortItem &other);

private:
    void createSortString();

    std::optional<QString> m_sortString;
    char16_t m_firstLetter = 0;
};
