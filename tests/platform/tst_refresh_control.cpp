#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/TableView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

class Rows : public TableViewDataSource
{
public:
    int count = 0;
    int numberOfRowsInSection(TableView *, int) override { return count; }
    QWidget *cellForRowAtIndexPath(TableView *table, const IndexPath &) override
    {
        return table->dequeueReusableCell(u"row"_s);
    }
};

// One wheel notch over the list: positive pulls the list down, negative up.
void wheel(TableView &table, int notches)
{
    QWheelEvent event(QPointF(100, 100), table.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table.viewport(), &event);
}

} // namespace

class RefreshControlTest : public QObject
{
    Q_OBJECT

private:
    Rows rows;
    std::unique_ptr<TableView> table;
    RefreshControl *header = nullptr;
    RefreshControl *footer = nullptr;
    int refreshes = 0;
    int loads = 0;

private slots:
    void init()
    {
        refreshes = 0;
        loads = 0;
        rows.count = 20; // 20 × 44 points, more than the table shows
        table = std::make_unique<TableView>();
        table->registerCellFactory(u"row"_s, [] { return new QWidget; });
        table->resize(375, 400);
        table->setDataSource(&rows);
        table->setContentInset(QMargins(0, 0, 0, 30));
        header = new RefreshControl(table.get(), RefreshControl::Edge::Top, [this] { ++refreshes; });
        footer = new RefreshControl(table.get(), RefreshControl::Edge::Bottom, [this] { ++loads; });
        footer->setIgnoredContentInsetBottom(30);
        table->reloadData();
    }

    void cleanup() { table.reset(); }

    void beginWaitsForTheTableAndRunsOnce()
    {
        header->beginRefreshing();
        QVERIFY(header->isWaiting());
        QCOMPARE(refreshes, 0);
        table->show();
        QCOMPARE(refreshes, 1);
        QVERIFY(header->isRefreshing());
        QCOMPARE(header->text(), u"正在刷新数据中..."_s);
        // The rows make room for the header above them.
        QCOMPARE(table->contentInset().top(), 54);
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).top(), 54);
        QCOMPARE(header->geometry(), QRect(0, 0, table->viewport()->width(), 54));
        QVERIFY(header->isVisible());

        header->beginRefreshing();
        QCOMPARE(refreshes, 1);
        header->endRefreshing();
        QVERIFY(!header->isRefreshing());
        QVERIFY(!header->isVisible());
        QCOMPARE(table->contentInset(), QMargins(0, 0, 0, 30));
        header->beginRefreshing();
        QCOMPARE(refreshes, 2);
    }

    void wheelPastTheTopRefreshes()
    {
        table->show();
        table->verticalScrollBar()->setValue(100);
        wheel(*table, 1); // an ordinary scroll towards the top
        QCOMPARE(refreshes, 0);
        table->verticalScrollBar()->setValue(0);
        header->setAutomaticallyChangeAlpha(true);
        wheel(*table, 1);
        QCOMPARE(refreshes, 0);
        QCOMPARE(header->text(), u"下拉可以刷新"_s);
        QCOMPARE(table->contentInset().top(), 30);
        wheel(*table, 1);
        QCOMPARE(refreshes, 1);
        QCOMPARE(table->contentInset().top(), 54);

        // The turn of the wheel that refreshed asks nothing again, however long it goes on
        // (a request that fails at once would otherwise be sent again and again).
        header->endRefreshing();
        QVERIFY(header->waitsForTheWheelToRest());
        for (int notch = 0; notch < 5; ++notch)
            wheel(*table, 2);
        QCOMPARE(refreshes, 1);
        QVERIFY(!header->isVisible());
        QTRY_VERIFY(!header->waitsForTheWheelToRest());

        // A pull that stops short springs back.
        wheel(*table, 1);
        QVERIFY(header->isVisible());
        QTRY_VERIFY(!header->isVisible());
        QCOMPARE(table->contentInset().top(), 0);
        QCOMPARE(refreshes, 1);
    }

    void wheelPastTheEndLoadsMore()
    {
        table->show();
        wheel(*table, -1); // at the top: an ordinary scroll down
        QCOMPARE(loads, 0);
        QScrollBar *bar = table->verticalScrollBar();
        bar->setValue(bar->maximum());
        wheel(*table, -2);
        QCOMPARE(loads, 1);
        QVERIFY(footer->isRefreshing());
        QCOMPARE(footer->text(), u"正在加载更多的数据..."_s);
        // Right after the last row, over the table's own 30 points and 14 more.
        const int rowsEnd = table->rectForRowAtIndexPath({0, 19}).bottom() + 1;
        QCOMPARE(footer->geometry(), QRect(0, rowsEnd, table->viewport()->width(), 44));
        QCOMPARE(table->contentView()->height(), rowsEnd + 44);
        QCOMPARE(bar->value(), bar->maximum());

        wheel(*table, -2);
        footer->triggerLoadMore();
        QCOMPARE(loads, 1);
        footer->endRefreshing();
        QCOMPARE(table->contentInset(), QMargins(0, 0, 0, 30));

        // Rows appended move the footer along.
        rows.count = 40;
        table->reloadData();
        footer->triggerLoadMore();
        QCOMPARE(loads, 2);
        QCOMPARE(footer->geometry().top(), table->rectForRowAtIndexPath({0, 39}).bottom() + 1);
    }

    // Without a wheel: the list dragged down past its top refreshes, dragged up past its end loads more.
    void dragPastTheEdgesPulls()
    {
        table->show();
        auto drag = [this](int by) {
            QWindow *window = table->windowHandle();
            const QPoint start = table->viewport()->mapTo(table.get(), QPoint(100, 200));
            QTest::mousePress(window, Qt::LeftButton, {}, start);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(window, start + QPoint(0, by * i / 10));
            QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, by));
        };
        drag(100);
        QCOMPARE(refreshes, 1);
        QVERIFY(header->isRefreshing());
        header->endRefreshing();
        QScrollBar *bar = table->verticalScrollBar();
        bar->setValue(bar->maximum() - 50);
        drag(-150);
        QCOMPARE(loads, 1);
        QVERIFY(footer->isRefreshing());
    }

    // A drag pulled past the top and let go: what the header shows while held and what
    // the release does. The finger moves `pulls` points in turn (down positive), starting
    // on a row at the top of the list.
    void fingerPullIsJudgedWhenLetGo_data()
    {
        QTest::addColumn<QList<int>>("pulls");
        QTest::addColumn<QString>("heldText");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("far enough") << QList<int>{100} << u"松开立即刷新"_s << 1;
        QTest::newRow("short of the header") << QList<int>{40} << u"下拉可以刷新"_s << 0;
        QTest::newRow("pulled, then pushed back") << QList<int>{100, -90} << u"下拉可以刷新"_s << 0;
        QTest::newRow("back and past the top again") << QList<int>{100, -150, 150} << u"松开立即刷新"_s << 1;
    }

    void fingerPullIsJudgedWhenLetGo()
    {
        QFETCH(QList<int>, pulls);
        QFETCH(QString, heldText);
        QFETCH(int, refreshes);
        table->show();
        QWindow *window = table->windowHandle();
        const QPoint start = table->viewport()->mapTo(table.get(), QPoint(100, 60));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QPoint at = start;
        for (int pull : pulls) {
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(window, at + QPoint(0, pull * i / 10));
            at += QPoint(0, pull);
        }
        // Held: nothing runs yet; the rows sit below the room the pull made.
        QCOMPARE(this->refreshes, 0);
        QVERIFY(header->isVisible());
        QCOMPARE(header->text(), heldText);
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).top(), table->contentInset().top());
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QCOMPARE(this->refreshes, refreshes);
        QCOMPARE(header->isRefreshing(), refreshes == 1);
        QCOMPARE(header->isVisible(), refreshes == 1);
        QCOMPARE(loads, 0);
    }

    void shortListPullsBothWays()
    {
        rows.count = 2;
        table->reloadData();
        table->show();
        wheel(*table, -2);
        wheel(*table, 2);
        QCOMPARE(loads, 1);
        QCOMPARE(refreshes, 1);
    }
};

VELMORA_TEST_MAIN(RefreshControlTest)
#include "tst_refresh_control.moc"
