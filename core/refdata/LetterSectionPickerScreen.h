#pragma once

#include "core/refdata/LTPinyinSortModelFactory.h"
#include "core/refdata/ReferencePickerScreen.h"

// A picker whose rows lie in letter sections, with the letters in the index bar.
class LetterSectionPickerScreen : public ReferencePickerScreen
{
    Q_OBJECT
public:
    explicit LetterSectionPickerScreen(QWidget *parent = nullptr);
    ~LetterSectionPickerScreen() override;

protected:
    // Makes `item` the "不限" row: sorted first, alone under "*".
    static void makeUnlimited(LTPinyinSortItem &item);
    // Sorts the items into their sections and shows them.
    void showSections(const LTPinyinSortModelFactory::Items &items);
    virtual QWidget *cellForItem(const std::shared_ptr<LTPinyinSortItem> &item);
    virtual void itemTapped(const std::shared_ptr<LTPinyinSortItem> &item) = 0;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    QStringList sectionIndexTitlesForTableView(TableView *tableView) override;
    void rowTapped(const IndexPath &indexPath) override;

private:
    std::unique_ptr<LTPinyinSortModelFactory> m_sortFactory;
};
