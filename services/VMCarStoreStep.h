#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class RefreshControl;
class TableView;
class VMCarStoreList;

// The store step that the car-wash and body-repair screens share: the filter button beside
// the stores' section title and the sheet it opens, and the footer that loads the next page
// of stores. Made as the screen's child: a sheet or a page that comes back after the screen
// is gone changes nothing.
class VMCarStoreStep : public QObject
{
    Q_OBJECT
public:
    // `reload` redraws the screen's table once the stores changed.
    VMCarStoreStep(VMCarStoreList *stores, TableView *table, std::function<void()> reload, QObject *screen);

    // Puts the filter button into a section header, just right of its title.
    QPushButton *addFilterButton(QWidget *header, const QLabel *title, int headerHeight);
    QPushButton *filterButton() const { return m_filterButton; }
    // The filter sheet; its choice fetches the stores again from the first page.
    void showFilter();

    void addLoadMoreFooter();
    void removeLoadMoreFooter();
    RefreshControl *loadMoreFooter() const { return m_loadMoreFooter; }
    // The next page, added under the stores shown; says so when none came.
    void loadMore();

private:
    VMCarStoreList *m_stores;
    TableView *m_table;
    std::function<void()> m_reload;
    QPointer<QPushButton> m_filterButton;
    RefreshControl *m_loadMoreFooter = nullptr;
};
