#include "core/lists/ListRowCell.h"
#include "core/lists/PagedListScreen.h"
#include "core/lists/PagedListView.h"
#include "core/lists/ReplyValue.h"
#include "core/lists/VMBaseReformer.h"
#include "core/lists/VMReformerRegistry.h"
#include "core/net/ServerAddress.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// A list of the smallest kind: rows of one text, 50 high, shown in a label.
struct NoteRow : ListRow
{
    QString text;
    double cellHeight() const override { return 50; }
    QString cellKind() const override { return u"NoteCell"_s; }
};

class NoteCell : public QLabel, public ListRowCell
{
public:
    // The cast holds because NoteCell is registered only for the NoteCell kind, which only NoteRow
    // returns.
    void showRow(const ListRow &row) override { setText(static_cast<const NoteRow &>(row).text); }
};

class NoteReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override
    {
        ListRows rows;
        // Each record in the reply becomes one row whose text is the record's "text" value.
        for (const QJsonObject &record : ReplyValue::records(reply)) {
            auto row = std::make_shared<NoteRow>();
            row->text = ReplyValue::text(record.value("text"_L1));
            rows.append(row);
        }
        return rows;
    }
};

class NoteList : public PagedListScreen
{
public:
    QStringList tapped;

    explicit NoteList(const QString &reformerClassName = u"NoteReformer"_s)
    {
        // Every request asks for 20 rows; the list supplies the page number each time it asks.
        pagedList()->setRequest(ServerAddress::client(u"noteList"_s), [](qint64 page) {
            return QJsonObject{{u"pageno"_s, page}, {u"pagesize"_s, 20}};
        });
        pagedList()->setReformerClassName(reformerClassName);
        // Registered under the same kind string that NoteRow::cellKind returns, so every note row
        // finds this cell.
        ListRowCell::registerKind<NoteCell>(tableView(), u"NoteCell"_s);
    }

protected:
    // Records the text of each tapped row so a test can check which one was selected; the index is
    // not used.
    void didSelectRow(const ListRow &row, int) override { tapped.append(static_cast<const NoteRow &>(row).text); }
};

// Builds a successful reply of count notes numbered from first; for example, notes(21, 5) gives
// 笔记21 to 笔记25.
StandinReply notes(int first, int count)
{
    QJsonArray data;
    for (int i = first; i < first + count; ++i)
        data.append(QJsonObject{{u"text"_s, u"笔记%1"_s.arg(i)}});
    return StandinReply::success(data);
}

// What the user sees of the list: the texts of its cells on screen.
QStringList shownTexts(TableView *table)
{
    QStringList texts;
    for (QWidget *cell : table->visibleCells())
        texts.append(static_cast<QLabel *>(cell)->text());
    return texts;
}

} // namespace

class PagedListScreenTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    std::unique_ptr<PickerStack> stack;
    // Held through QPointer, so it becomes null once the stack that owns the list is torn down.
    QPointer<NoteList> list;

    // Page numbers in the order the noteList requests reached the server.
    QList<int> pagesAsked() const
    {
        QList<int> pages;
        for (const StandinRequest &request : standin->requests(u"noteList"_s))
            pages.append(request.json.value(u"pageno"_s).toInt());
        return pages;
    }

    void waitUntilIdle()
    {
        // Idle means the pull header is neither refreshing nor waiting and the footer is no longer
        // loading; both are polled until true.
        QTRY_VERIFY(!list->refreshHeader()->isRefreshing() && !list->refreshHeader()->isWaiting());
        QTRY_VERIFY(!list->loadMoreFooter()->isRefreshing());
    }

    void open()
    {
        // Pushed without animation; opening then waits for the first page request and for the list
        // to settle.
        list = new NoteList;
        stack->nav()->pushViewController(list, false);
        QTRY_COMPARE(pagesAsked().size(), 1);
        waitUntilIdle();
    }

    PagedListView::State state() const { return list->pagedList()->state(); }

private slots:
    void initTestCase()
    {
        // initTestCase runs once, so the name stays registered for every case, including the
        // lookup tests.
        VMReformerRegistry::registerReformer(u"NoteReformer"_s, [] { return std::make_unique<NoteReformer>(); });
    }

    void init()
    {
        // Each case starts with the server's replies and request log cleared and a new stack, so
        // page counts start from zero.
        standin.reset();
        stack = std::make_unique<PickerStack>();
    }

    // Dropping the stack also destroys the list before the next case builds its own.
    void cleanup() { stack.reset(); }

    void pagesOfRowsAndTaps()
    {
        standin->setReply(u"noteList"_s, notes(1, 20));
        open();
        QCOMPARE(state(), PagedListView::State::Rows);
        QCOMPARE(list->cellsArray().size(), 20);
        QCOMPARE(shownTexts(list->tableView()).first(), u"笔记1"_s);
        // With rows shown, the state label stays hidden.
        QVERIFY(!list->pagedList()->stateLabel()->isVisible());

        // A load-more moves on even when its page is empty.
        standin->setReply(u"noteList"_s, StandinReply::success(QJsonArray()));
        list->loadMoreFooter()->triggerLoadMore();
        waitUntilIdle();
        // Page 2 came back empty, yet the next page is 3.
        QCOMPARE(list->currentPage(), 3);
        standin->setReply(u"noteList"_s, notes(21, 5));
        list->loadMoreFooter()->triggerLoadMore();
        waitUntilIdle();
        // Page 2 was asked for once: because the empty page still moved the cursor on, the next
        // load-more asked for page 3.
        QCOMPARE(pagesAsked(), QList<int>({1, 2, 3}));
        // 20 rows from page 1 plus 5 from page 3 make 25.
        QCOMPARE(list->cellsArray().size(), 25);
        QCOMPARE(list->currentPage(), 4);

        // A failed page keeps the rows and the cursor, and says so.
        standin->setReply(u"noteList"_s, StandinReply::failure(u"系统繁忙"_s));
        list->loadMoreFooter()->triggerLoadMore();
        waitUntilIdle();
        // The failure is reported in a progress overlay over the key window, not in the list's
        // state label.
        QCOMPARE(ProgressOverlay::shownTexts(Window::keyWindow()), QStringList{u"数据请求失败，请重试"_s});
        QCOMPARE(list->cellsArray().size(), 25);
        QCOMPARE(list->currentPage(), 4);
        QCOMPARE(state(), PagedListView::State::Rows);

        // Row 24 is the 25th row, 笔记25; it is scrolled into view first so that its cell exists to
        // click.
        list->tableView()->scrollToRowAtIndexPath({0, 24});
        QTest::mouseClick(list->tableView()->cellForRowAtIndexPath({0, 24}), Qt::LeftButton);
        QCOMPARE(list->tapped, QStringList{u"笔记25"_s});
    }

    void emptyListSaysSo()
    {
        standin->setReply(u"noteList"_s, StandinReply::success(QJsonArray()));
        open();
        QCOMPARE(state(), PagedListView::State::Empty);
        QVERIFY(list->pagedList()->stateLabel()->isVisible());
        QCOMPARE(list->pagedList()->stateLabel()->text(), u"暂无数据"_s);
        QVERIFY(!list->pagedList()->retryButton()->isVisible());
    }

    // A first page that fails leaves its failure on screen, not a blank list, and every
    // way a user would try again asks again.
    void failedFirstPageShowsItAndRetries_data()
    {
        QTest::addColumn<QString>("retry");
        QTest::newRow("tap") << u"tap"_s;
        QTest::newRow("pull") << u"pull"_s;
        QTest::newRow("coming back") << u"coming back"_s;
    }

    void failedFirstPageShowsItAndRetries()
    {
        QFETCH(QString, retry);
        // A 500 status with a plain-text body makes the first page fail.
        standin->setReply(u"noteList"_s, StandinReply::raw("oops", "text/plain", 500));
        open();
        QCOMPARE(state(), PagedListView::State::Failed);
        QVERIFY(list->cellsArray().isEmpty());
        QVERIFY(list->pagedList()->stateLabel()->isVisible());
        QCOMPARE(list->pagedList()->stateLabel()->text(), u"数据请求失败，请重试"_s);
        QVERIFY(list->pagedList()->retryButton()->isVisible());

        standin->setReply(u"noteList"_s, notes(1, 3));
        if (retry == u"tap"_s) {
            QTest::mouseClick(list->pagedList()->retryButton(), Qt::LeftButton);
        } else if (retry == u"pull"_s) {
            // Dragged down with the mouse, as a finger pulls.
            QWidget *viewport = list->tableView()->viewport();
            // The mouse events are sent to the window handle, so the drag goes through the
            // window's full event path as a real pull would.
            QWindow *window = viewport->window()->windowHandle();
            const QPoint start = viewport->mapTo(viewport->window(), QPoint(60, 40));
            QTest::mousePress(window, Qt::LeftButton, {}, start);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(window, start + QPoint(0, 12 * i));
            // Ten moves of 12 points each give a 120-point pull before release.
            QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 120));
        } else {
            // While another screen covers the list nothing is asked; popping back to the list must
            // ask again.
            auto *next = new Screen;
            stack->nav()->pushViewController(next, false);
            QCOMPARE(pagesAsked().size(), 1);
            stack->nav()->popViewControllerAnimated(false);
        }
        // Whichever way the retry was triggered, exactly one more request must follow.
        QTRY_COMPARE(pagesAsked().size(), 2);
        waitUntilIdle();
        QCOMPARE(state(), PagedListView::State::Rows);
        QVERIFY(!list->pagedList()->stateLabel()->isVisible());
        QCOMPARE(shownTexts(list->tableView()), QStringList({u"笔记1"_s, u"笔记2"_s, u"笔记3"_s}));
    }

    void reformersByClassName()
    {
        PagedListView view;
        // Returns true when the name is registered.
        QVERIFY(view.setReformerClassName(u"NoteReformer"_s));
        // ignoreMessage also makes the case fail if this exact critical message is not logged.
        QTest::ignoreMessage(QtCriticalMsg, "list: no reformer is registered as \"NoSuchReformer\"");
        QVERIFY(!view.setReformerClassName(u"NoSuchReformer"_s));
    }

    // A list told a reformer name nobody registered says so, in the log and on screen, and
    // asks the server for nothing, however often it is refreshed.
    void unknownReformerFailsLoudly()
    {
        // The misspelt name is logged as soon as the list is constructed, so the expectation is
        // set before constructing it.
        QTest::ignoreMessage(QtCriticalMsg, "list: no reformer is registered as \"NoteReformr\"");
        list = new NoteList(u"NoteReformr"_s);
        stack->nav()->pushViewController(list, false);
        QTRY_VERIFY(list->pagedList()->stateLabel()->isVisible());
        QCOMPARE(state(), PagedListView::State::Failed);
        QCOMPARE(list->pagedList()->stateLabel()->text(), u"列表暂时无法显示"_s);
        // No retry button, since trying again cannot help while the reformer name is unknown.
        QVERIFY(!list->pagedList()->retryButton()->isVisible());
        list->pagedList()->refresh();
        waitUntilIdle();
        QCOMPARE(state(), PagedListView::State::Failed);
        // Neither the opening nor the explicit refresh sent any request.
        QVERIFY(pagesAsked().isEmpty());
    }
};

VELMORA_TEST_MAIN(PagedListScreenTest)
#include "tst_paged_list_screen.moc"
