#pragma once

#include "core/lists/ListRow.h"
#include "platform/widgets/Screen.h"

class PagedListView;
class QVBoxLayout;
class RefreshControl;
class TableView;

// A screen that is one paged list: give it the request and the reformer, register the
// cell kinds its rows name, and answer taps in didSelectRow(). The first page is asked
// for when the screen is loaded. Bars above or below the list go into contentLayout().
class PagedListScreen : public Screen
{
    Q_OBJECT
public:
    explicit PagedListScreen(QWidget *parent = nullptr);
    ~PagedListScreen() override;

    PagedListView *pagedList() const { return m_pagedList; }
    TableView *tableView() const;
    RefreshControl *refreshHeader() const;
    RefreshControl *loadMoreFooter() const;
    // The rows shown, as the reformer made them.
    const ListRows &cellsArray() const;
    // The page the next load-more asks for.
    qint64 currentPage() const;

protected:
    void viewDidLoad() override;
    // A tap on the row at `index` of cellsArray().
    virtual void didSelectRow(const ListRow &row, int index);
    // The screen's layout: the list fills it; other views are inserted around it.
    QVBoxLayout *contentLayout() const { return m_layout; }

private:
    PagedListView *m_pagedList = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
