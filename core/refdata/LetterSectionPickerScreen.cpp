/*
 * Feeds a table from letter sections. showSections builds an LTPinyinSortModelFactory over the
 * items and reloads the table. Every data-source method then reads the factory's sortedSections
 * titles and its parallel sortedItems lists by the same section index. Subclasses supply the cell
 * through cellForItem and the answer through itemTapped, which rowTapped hands the tapped item.
 */
#include "core/refdata/LetterSectionPickerScreen.h"

#include "core/refdata/LTPinyinSortItem.h"

LetterSectionPickerScreen::LetterSectionPickerScreen(QWidget *parent)
    : ReferencePickerScreen(parent)
{
}

LetterSectionPickerScreen::~LetterSectionPickerScreen() = default;

void LetterSectionPickerScreen::makeUnlimited(LTPinyinSortItem &item)
{
    item.name = QStringLiteral("不限");
    item.setSortString(QStringLiteral("0"));
    // The factory maps the letter '*' to section 0, so this row's section is placed before "A".
    item.setFirstLetter(u'*');
}

void LetterSectionPickerScreen::showSections(const LTPinyinSortModelFactory::Items &items)
{
    m_sortFactory = std::make_unique<LTPinyinSortModelFactory>(items);
    tableView()->reloadData();
}

QWidget *LetterSectionPickerScreen::cellForItem(const std::shared_ptr<LTPinyinSortItem> &item)
{
    return makeCell(item->name);
}

int LetterSectionPickerScreen::numberOfSectionsInTableView(TableView *)
{
    // Zero until showSections has run, so the table may ask before any items exist. The
    // per-section methods are reached only for sections counted here.
    return m_sortFactory ? int(m_sortFactory->sortedSections.size()) : 0;
}

int LetterSectionPickerScreen::numberOfRowsInSection(TableView *, int section)
{
    return int(m_sortFactory->sortedItems.at(section).size());
}

QWidget *LetterSectionPickerScreen::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return cellForItem(m_sortFactory->sortedItems.at(indexPath.section).at(indexPath.row));
}

QString LetterSectionPickerScreen::titleForHeaderInSection(TableView *, int section)
{
    return m_sortFactory->sortedSections.at(section);
}

QStringList LetterSectionPickerScreen::sectionIndexTitlesForTableView(TableView *)
{
    return m_sortFactory ? m_sortFactory->sortedSections : QStringList();
}

void LetterSectionPickerScreen::rowTapped(const IndexPath &indexPath)
{
    itemTapped(m_sortFactory->sortedItems.at(indexPath.section).at(indexPath.row));
}
