#pragma once

#include "core/lists/ListRow.h"
#include "core/lists/PageCursor.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class RJBaseHttpRequestHelper;
class RefreshControl;
class RetryStateView;
class VMBaseReformer;

// A list that pages through one endpoint: the table with its pull-to-refresh header and
// load-more footer, the request helper, the page cursor, the rows its reformer makes of
// each page, and the state it is in. A refresh that fails with no rows to show leaves
// the failure on screen with a retry button; the list also tries again on a pull and
// when it comes back on screen. A page that fails while rows are shown keeps them and
// says so briefly. Screens with tabs hold one of these per tab.
class PagedListView : public QWidget, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    enum class State { Loading, Rows, Empty, Failed };
    using Parameters = std::function<QJsonObject(qint64 page)>;

    explicit PagedListView(QWidget *parent = nullptr);
    ~PagedListView() override;

    // Where the pages come from: the endpoint's address and the body for a page.
    void setRequest(const QString &url, Parameters parameters);
    void setReformer(std::unique_ptr<VMBaseReformer> reformer);
    // The reformer registered under `className`. When there is none it says so under
    // velmora.app, returns false and the list stays failed, asking for nothing.
    bool setReformerClassName(const QString &className);
    // The height of a row, in place of the row's own cellHeight().
    void setRowHeight(std::function<double(const ListRow &row, int index)> rowHeight);
    // Runs for each cell as it comes on screen, after it shows its row.
    void setWillDisplayCell(std::function<void(QWidget *cell, const ListRow &row)> willDisplay);

    TableView *tableView() const { return m_tableView; }
    RefreshControl *refreshHeader() const { return m_refreshHeader; }
    RefreshControl *loadMoreFooter() const { return m_loadMoreFooter; }
    RJBaseHttpRequestHelper *helper() const { return m_helper; }
    const ListRows &rows() const { return m_rows; }
    const PageCursor &cursor() const { return m_cursor; }
    State state() const { return m_state; }
    // The message shown over an empty or failed list, and its retry button.
    QLabel *stateLabel() const;
    QPushButton *retryButton() const;

    // Starts again from the first page, with the refresh header showing. Asked for while
    // a refresh runs, it runs once more after that one, so the rows end up matching
    // whatever changed in between.
    void refresh();
    // Asks for the first page again without the header and without moving the list:
    // what the user looks at is brought up to date where it is.
    void refreshInPlace();
    // Refreshes in place now when on screen, else the next time it comes on screen.
    void refreshWhenShown();
    void loadMore();
    // Shows `reply` as a refresh's first page that has just arrived (a reply kept from
    // before, say); a load-more still on its way is dropped.
    void showFirstPage(const QJsonObject &reply);

signals:
    void rowSelected(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // A quiet request is one of refreshInPlace(): it leaves the header alone.
    void fetch(const PageCursor::Request &request, bool quiet = false);
    void pageArrived(const PageCursor::Request &request, const QJsonObject &reply, bool quiet = false);
    void pageFailed(const PageCursor::Request &request, bool quiet);
    void endRefreshing(bool refresh, bool quiet = false);
    void setState(State state);

    TableView *m_tableView = nullptr;
    RefreshControl *m_refreshHeader = nullptr;
    RefreshControl *m_loadMoreFooter = nullptr;
    RJBaseHttpRequestHelper *m_helper = nullptr;
    RetryStateView *m_stateView = nullptr;
    QString m_url;
    Parameters m_parameters;
    std::unique_ptr<VMBaseReformer> m_reformer;
    std::function<void(QWidget *, const ListRow &)> m_willDisplay;
    std::function<double(const ListRow &, int)> m_rowHeight;
    ListRows m_rows;
    PageCursor m_cursor;
    State m_state = State::Loading;
    bool m_reformerMissing = false;
    bool m_refreshAgain = false;
    bool m_refreshWhenShown = false;
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
