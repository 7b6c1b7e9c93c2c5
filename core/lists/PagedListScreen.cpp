/*
 * Wraps a PagedListView, which holds the table, the refresh controls, the rows and the page
 * cursor, and forwards their accessors. The screen refreshes once when it loads and turns a row
 * tap into didSelectRow, which does nothing unless a subclass overrides it.
 */
#include "core/lists/PagedListScreen.h"

#include "core/lists/PagedListView.h"

#include <QVBoxLayout>

PagedListScreen::PagedListScreen(QWidget *parent)
    : Screen(parent)
{
    m_pagedList = new PagedListView(this);
    connect(m_pagedList, &PagedListView::rowSelected, this, [this](int index) {
        // A copy: the tap may refresh the list and so replace its rows.
        const std::shared_ptr<const ListRow> row = m_pagedList->rows().value(index);
        if (row)
            didSelectRow(*row, index);
    });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_pagedList, 1);
}

PagedListScreen::~PagedListScreen() = default;

TableView *PagedListScreen::tableView() const
{
    return m_pagedList->tableView();
}

RefreshControl *PagedListScreen::refreshHeader() const
{
    return m_pagedList->refreshHeader();
}

RefreshControl *PagedListScreen::loadMoreFooter() const
{
    return m_pagedList->loadMoreFooter();
}

const ListRows &PagedListScreen::cellsArray() const
{
    return m_pagedList->rows();
}

qint64 PagedListScreen::currentPage() const
{
    // The page a load-more would ask for next, not the last page shown.
    return m_pagedList->cursor().nextPage();
}

void PagedListScreen::viewDidLoad()
{
    m_pagedList->refresh();
}

void PagedListScreen::didSelectRow(const ListRow &, int) {}
