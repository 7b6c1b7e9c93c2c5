#pragma once

#include "core/lists/ListRow.h"
#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

class PageSwiper;
class QLabel;
class QPushButton;
class QScrollArea;
class TabStrip;

// The user's coins: his number and balance over two tables side by side in a paged
// area, the ways he earned coins and what he spent them on. The tabs above the area, or
// a swipe, move between them; the records load when their page is first reached.
class VMVirtualCoinViewController : public Screen,
                                    private TableViewDataSource,
                                    private TableViewDelegate,
                                    public RequestHelperOwner<VMVirtualCoinViewController>
{
    Q_OBJECT
public:
    static constexpr int recordsPageSize = 20;

    explicit VMVirtualCoinViewController(QWidget *parent = nullptr);
    ~VMVirtualCoinViewController() override;

    QLabel *userNoLabel() const { return m_userNoLabel; }
    QLabel *userVirtualCoinCountLabel() const { return m_userVirtualCoinCountLabel; }
    QPushButton *increaseButton() const;
    QPushButton *consumeButton() const;
    QScrollArea *contentScrollView() const { return m_contentScrollView; }
    TableView *increaseTableView() const { return m_increaseTableView; }
    TableView *consumeTableView() const { return m_consumeTableView; }
    const ListRows &increaseRows() const { return m_increaseRows; }
    const ListRows &consumeRows() const { return m_consumeRows; }
    // Whether the records are still being asked for and read.
    bool recordsLoading() const { return m_recordsBusy.isBusy(); }

    void getUserData();
    void getUserConsumeDataWithPage(qint64 page, bool isRefresh);
    void buttonPressed(QPushButton *button);
    // The paged area came to rest: the page under it picks the tab.
    void scrollViewDidEndDecelerating();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    const ListRows &rowsOf(TableView *tableView) const;
    void showPage(int page);

    QLabel *m_userNoLabel = nullptr;
    QLabel *m_userVirtualCoinCountLabel = nullptr;
    TabStrip *m_tabs = nullptr;
    QScrollArea *m_contentScrollView = nullptr;
    PageSwiper *m_swiper = nullptr;
    TableView *m_increaseTableView = nullptr;
    TableView *m_consumeTableView = nullptr;
    ListRows m_increaseRows;
    ListRows m_consumeRows;
    int m_page = 0;
    BusyGuard m_memberBusy;
    BusyGuard m_recordsBusy;
    TableUnhook<TableView> m_increaseTableUnhook{m_increaseTableView};
    TableUnhook<TableView> m_consumeTableUnhook{m_consumeTableView};
};
