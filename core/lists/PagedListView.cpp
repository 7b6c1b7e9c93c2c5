/*
 * Drives one paged endpoint through a table, a pull-down header, a load-more footer and a request
 * helper. Pulling the header, the footer, refresh() and refreshInPlace() all end in fetch(), which
 * posts the cursor's request and sends the reply to pageArrived() or pageFailed(). pageArrived()
 * turns the reply into rows with the reformer and either replaces or extends m_rows.
 * endRefreshing() closes the control that started the request, and setState() shows or hides the
 * message view. The table reads m_rows through the data-source and delegate methods at the end.
 */
#include "core/lists/PagedListView.h"

#include "core/app/AppLogging.h"
#include "core/lists/ListRowCell.h"
#include "core/lists/VMBaseReformer.h"
#include "core/lists/VMReformerRegistry.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerReply.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/RetryStateView.h"
#include "ui/VMControlsFactory.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shown by the state view over an empty or failed list; failureText is also the brief message when
// a page fails while rows are shown.
const QString emptyText = u"暂无数据"_s;
const QString failureText = u"数据请求失败，请重试"_s;
const QString noReformerText = u"列表暂时无法显示"_s;

} // namespace

PagedListView::PagedListView(QWidget *parent)
    : QWidget(parent)
{
    // The table asks this object for row counts, cells and heights, and reports taps back to it.
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_helper = new RJBaseHttpRequestHelper(this);
    // Each control only starts fetch() with its kind of cursor request; fetch() and
    // endRefreshing() tell the two apart by request.refresh.
    m_refreshHeader = new RefreshControl(m_tableView, RefreshControl::Edge::Top, [this] { fetch(m_cursor.refresh()); });
    m_loadMoreFooter =
        new RefreshControl(m_tableView, RefreshControl::Edge::Bottom, [this] { fetch(m_cursor.loadMore()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // Over the table's middle while there are no rows: what is wrong and a way to retry.
    m_stateView = new RetryStateView(m_tableView->viewport());
    // The retry button takes the same path as a pull, with the header showing.
    connect(m_stateView, &RetryStateView::retryRequested, this, &PagedListView::refresh);
}

PagedListView::~PagedListView() = default;

QLabel *PagedListView::stateLabel() const
{
    return m_stateView->messageLabel();
}

QPushButton *PagedListView::retryButton() const
{
    return m_stateView->retryButton();
}

void PagedListView::setRequest(const QString &url, Parameters parameters)
{
    m_url = url;
    m_parameters = std::move(parameters);
}

void PagedListView::setReformer(std::unique_ptr<VMBaseReformer> reformer)
{
    m_reformer = std::move(reformer);
    // A reformer given directly clears the failure left by an earlier name that no one registered.
    m_reformerMissing = false;
}

bool PagedListView::setReformerClassName(const QString &className)
{
    m_reformer = VMReformerRegistry::reformerWithClassName(className);
    m_reformerMissing = !m_reformer;
    if (m_reformer)
        return true;
    // A name nobody registered is the app's own mistake: said in the log and on screen, never
    // shown as a list with no rows.
    qCCritical(lcApp, "list: no reformer is registered as \"%s\"", qPrintable(className));
    // With m_reformerMissing set, setState() shows the message with no retry button.
    setState(State::Failed);
    return false;
}

void PagedListView::setWillDisplayCell(std::function<void(QWidget *, const ListRow &)> willDisplay)
{
    m_willDisplay = std::move(willDisplay);
}

void PagedListView::setRowHeight(std::function<double(const ListRow &, int)> rowHeight)
{
    m_rowHeight = std::move(rowHeight);
    // Reloads so rows already shown take the new heights at once.
    m_tableView->reloadData();
}

void PagedListView::refresh()
{
    // A flag, not a count: any number of calls during one refresh add exactly one more run.
    if (m_refreshHeader->isRefreshing())
        m_refreshAgain = true;
    else
        m_refreshHeader->beginRefreshing();
}

void PagedListView::refreshInPlace()
{
    // This refresh does what a pending refreshWhenShown() asked for, so the pending request is
    // dropped.
    m_refreshWhenShown = false;
    // A refresh under way shows the header already; it runs once more instead.
    if (m_refreshHeader->isRefreshing() || m_refreshHeader->isWaiting()) {
        m_refreshAgain = true;
        return;
    }
    fetch(m_cursor.refresh(), true);
}

void PagedListView::refreshWhenShown()
{
    if (isVisible())
        refreshInPlace();
    else
        m_refreshWhenShown = true;
}

void PagedListView::loadMore()
{
    // The footer calls back into fetch() with the cursor's load-more request.
    m_loadMoreFooter->triggerLoadMore();
}

void PagedListView::showFirstPage(const QJsonObject &reply)
{
    // Goes through the same path as a network reply, so the rows, table and state update the same
    // way; the reply is not checked with ServerReply::succeeded.
    pageArrived(m_cursor.refresh(), reply);
}

void PagedListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back on screen after a failure: try again, as the user would by pulling.
    if (m_state == State::Failed)
        refresh();
    else if (m_refreshWhenShown)
        refreshInPlace();
}

void PagedListView::fetch(const PageCursor::Request &request, bool quiet)
{
    // Nothing is posted; the control that started this request is closed so its spinner does not
    // keep turning.
    if (m_reformerMissing) {
        endRefreshing(request.refresh, quiet);
        setState(State::Failed);
        return;
    }
    // Loading is set only when nothing is on screen: rows stay visible during a refresh, and a
    // load-more never sets it.
    if (request.refresh && m_rows.isEmpty())
        setState(State::Loading);
    // Without a parameters function the body is an empty object.
    const QJsonObject body = m_parameters ? m_parameters(request.page) : QJsonObject();
    m_helper->post(
        m_url, body,
        [this, request, quiet](const QJsonObject &reply) {
            // Failure is checked before staleness, so a stale failure still reaches pageFailed();
            // a stale success only closes its control and leaves the rows as they are.
            if (!ServerReply::succeeded(reply))
                pageFailed(request, quiet);
            else if (!m_cursor.isCurrent(request))
                endRefreshing(request.refresh, quiet);
            else
                pageArrived(request, reply, quiet);
        },
        [this, request, quiet](const HttpError &) { pageFailed(request, quiet); });
}

void PagedListView::pageArrived(const PageCursor::Request &request, const QJsonObject &reply, bool quiet)
{
    // The cursor records the page before anything else, even when no rows can be made from it.
    m_cursor.pageArrived(request);
    if (m_reformerMissing) {
        endRefreshing(request.refresh, quiet);
        setState(State::Failed);
        return;
    }
    // With no reformer set (and none missing) a page gives no rows, so the list ends Empty.
    ListRows rows = m_reformer ? m_reformer->reformData(reply) : ListRows();
    // For example, a refresh replaces 40 shown rows with the 20 rows of page one, and a load-more
    // of 20 after them gives 60.
    if (request.refresh)
        m_rows = std::move(rows);
    else
        m_rows.append(rows);
    // Closed before the reload so the control is no longer animating while the table rebuilds.
    endRefreshing(request.refresh, quiet);
    m_tableView->reloadData();
    setState(m_rows.isEmpty() ? State::Empty : State::Rows);
}

void PagedListView::pageFailed(const PageCursor::Request &request, bool quiet)
{
    endRefreshing(request.refresh, quiet);
    // Only a list with nothing to show goes to Failed; with rows shown the state stays as it is.
    if (m_rows.isEmpty())
        setState(State::Failed);
    else
        VMControlsFactory::textOnlyHUD(failureText);
}

void PagedListView::endRefreshing(bool refresh, bool quiet)
{
    // The footer is closed whether or not the request was quiet.
    if (!refresh) {
        m_loadMoreFooter->endRefreshing();
        return;
    }
    // The header, if it shows, waits for its own request.
    if (quiet)
        return;
    m_refreshHeader->endRefreshing();
    // The pending extra run is consumed only here, when a header refresh ends; a quiet refresh
    // that ends leaves it pending.
    if (m_refreshAgain) {
        m_refreshAgain = false;
        m_refreshHeader->beginRefreshing();
    }
}

void PagedListView::setState(State state)
{
    m_state = state;
    // Failed otherwise always offers retry; Empty shows its text without it; Loading and Rows hide
    // the view.
    if (state == State::Failed && m_reformerMissing)
        m_stateView->showMessage(noReformerText, false); // asking again cannot mend it
    else if (state == State::Empty || state == State::Failed)
        m_stateView->showMessage(state == State::Failed ? failureText : emptyText, state == State::Failed);
    else
        m_stateView->hide();
}

int PagedListView::numberOfRowsInSection(TableView *, int)
{
    return int(m_rows.size());
}

QWidget *PagedListView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // QList::value gives a null pointer for an index out of range, so such an index yields no cell
    // and no willDisplay call.
    const std::shared_ptr<const ListRow> row = m_rows.value(indexPath.row);
    QWidget *cell = row ? ListRowCell::cellForRow(tableView, *row) : nullptr;
    if (cell && m_willDisplay)
        m_willDisplay(cell, *row);
    return cell;
}

double PagedListView::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // An index outside m_rows gets height 0 instead of reading past the list.
    if (indexPath.row < 0 || indexPath.row >= m_rows.size())
        return 0;
    const ListRow &row = *m_rows.at(indexPath.row);
    return m_rowHeight ? m_rowHeight(row, indexPath.row) : row.cellHeight();
}

void PagedListView::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Only the index is emitted; receivers read the row from rows().
    if (indexPath.row >= 0 && indexPath.row < m_rows.size())
        emit rowSelected(indexPath.row);
}
