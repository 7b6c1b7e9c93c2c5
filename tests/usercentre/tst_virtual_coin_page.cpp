/*
 * Exercises the coin page as a logged-in user sees it: a first page with the balance and a table
 * of earnings, and a second page of consumption records, both inside one horizontal scroll area
 * and switched by two tab buttons, swipes, drags and a sideways wheel. init logs the demo user in,
 * and openPage pushes the page and waits for its memberInfo request. Records are asked for only
 * when their page is chosen, so the tests count goldConsumptionLog requests to see when a request
 * is sent again, and use isActive to check that the tabs follow the page. The bubble's geometry is
 * checked on a cell built outside any page.
 */
#include "core/login/Config.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"
#include "usercentre/VMVirtualCoinComsumeptionRecordCell.h"
#include "usercentre/VMVirtualCoinIncreaseCell.h"
#include "usercentre/VMVirtualCoinIncreaseRow.h"
#include "usercentre/VMVirtualCoinViewController.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

// The coin page as the user meets it: balance, earnings, and records on the second page.
class VirtualCoinPageTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    QPointer<VMVirtualCoinViewController> page;
    const QString demoUser = u"13800138000"_s;

    NavigationController *nav() const { return screen.nav(); }

    void openPage()
    {
        page = new VMVirtualCoinViewController;
        nav()->pushViewController(page, false);
        QTRY_COMPARE(screen->requests(u"memberInfo"_s).size(), 1);
    }

    // Builds `count` rows dated on consecutive days from the 10th, each a consumption of 15. A
    // count of 0 gives an empty array, which counts as a page that is still empty.
    static StandinReply records(int count)
    {
        QJsonArray rows;
        for (int i = 0; i < count; ++i) {
            rows.append(QJsonObject{{u"consumptionTime"_s, u"2015-03-%1"_s.arg(10 + i)},
                                    {u"consumptionName"_s, u"洗车抵扣"_s},
                                    {u"consumptionMoney"_s, 15}});
        }
        return StandinReply::success(rows);
    }

    // A tab counts as active when its button text has the navigation bar's colour.
    bool isActive(QPushButton *button) const
    {
        return button->palette().color(QPalette::ButtonText) == UIColor::navigationbarColor();
    }

private slots:
    void init()
    {
        screen.open();
        Config::saveUserNo(demoUser);
        Config::saveUserLoinState(true);
    }

    void cleanup() { screen.close(); }

    void balanceAndEarningsOfTheMember()
    {
        // Two earnings rows, worth 100 and 30. The second row's expected strokeEnd of 0.3 is 30
        // measured against the 100 of the first.
        screen->setReply(
            u"memberInfo"_s,
            StandinReply::success(QJsonObject{
                {u"goldNum"_s, u"88"_s},
                {u"increaseCurve"_s,
                 QJsonArray{
                     QJsonObject{{u"name"_s, u"注册奖励"_s}, {u"increaseNum"_s, 1}, {u"increaseGold"_s, 100}},
                     QJsonObject{{u"name"_s, u"分享奖励"_s}, {u"increaseNum"_s, 3}, {u"increaseGold"_s, 30}}}}}));
        openPage();
        QTRY_COMPARE(page->userVirtualCoinCountLabel()->text(), u"88"_s);
        QCOMPARE(page->userNoLabel()->text(), demoUser);
        QCOMPARE(screen->requests(u"memberInfo"_s).first().json, (QJsonObject{{u"mobileNo"_s, demoUser}}));
        QCOMPARE(page->increaseTableView()->numberOfRowsInSection(0), 2);
        // Earnings rows are expected to be 70 high.
        QCOMPARE(page->increaseTableView()->rectForRowAtIndexPath({0, 1}).height(), 70);
        page->increaseTableView()->scrollToRowAtIndexPath({0, 1});
        auto *cell =
            qobject_cast<VMVirtualCoinIncreaseCell *>(page->increaseTableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell);
        QCOMPARE(cell->insreaseTypeName()->text(), u"分享奖励"_s);
        QCOMPARE(cell->strokeEnd(), 0.3);
        QVERIFY(cell->increaseDetailLabel()->text().contains(u"3次"_s));
        // The bubble's offset from the board is expected to be bubbleXForShare for the same 0.3
        // share, rounded.
        QCOMPARE(cell->detailView()->x() - cell->layerBoard()->x(),
                 qRound(VMVirtualCoinIncreaseRow::bubbleXForShare(0.3, cell->layerBoard()->width())));
        // The whole bubble shows, also where it reaches beyond the board.
        QVERIFY(cell->rect().contains(cell->detailView()->geometry().adjusted(0, 0, -1, 0)));
        QCOMPARE(cell->detailView()->parentWidget(), cell);
        // The records wait for their page.
        QVERIFY(screen->requests(u"goldConsumptionLog"_s).isEmpty());
    }

    // Wherever the line ends, the whole bubble shows inside the row's card and clear of
    // the row's title.
    void bubbleClearOfTitleAndEdges_data()
    {
        QTest::addColumn<qint64>("coins");
        QTest::newRow("no coins") << qint64(0);
        QTest::newRow("some") << qint64(30);
        QTest::newRow("the most") << qint64(100);
    }

    void bubbleClearOfTitleAndEdges()
    {
        // Nine earnings at a top value of 100, with 0, 30 and 100 coins, put the end of the line
        // at the start, partway along and at the far end.
        QFETCH(qint64, coins);
        VMVirtualCoinIncreaseRow row;
        row.name = u"推荐好友"_s;
        row.increaseTimes = 9;
        row.increaseCount = coins;
        row.topValue = 100;
        VMVirtualCoinIncreaseCell cell;
        cell.showRow(row);
        const QRect bubble = cell.detailView()->geometry();
        const QLabel *title = cell.insreaseTypeName();
        // The title's rectangle is measured by the advance of its text, not by the label's width,
        // so the bubble may cover the label's empty part but not its text.
        const QRect titleText(title->pos(),
                              QSize(title->fontMetrics().horizontalAdvance(title->text()), title->height()));
        QVERIFY(!bubble.intersects(titleText));
        QVERIFY(bubble.left() >= 8);
        QVERIFY(bubble.right() < cell.width() - 8);
        QVERIFY(bubble.bottom() < cell.layerBoard()->y() + 40); // above the line
    }

    void theRealMemberHasHisBalance()
    {
        openPage();
        QTRY_COMPARE(page->userVirtualCoinCountLabel()->text(), u"520"_s);
        QVERIFY(page->increaseTableView()->numberOfRowsInSection(0) > 0);
    }

    void recordsTabAsksEveryTimeAndReplacesTheRows()
    {
        screen->setReply(u"goldConsumptionLog"_s, records(3));
        openPage();
        page->consumeButton()->click();
        QTRY_COMPARE(page->consumeRows().size(), 3);
        QVERIFY(isActive(page->consumeButton()));
        QVERIFY(!isActive(page->increaseButton()));
        // The first request asks for page 1 with 20 rows and names the user.
        QCOMPARE(screen->requests(u"goldConsumptionLog"_s).first().json,
                 (QJsonObject{{u"mobileNo"_s, demoUser}, {u"pageno"_s, 1}, {u"pageSize"_s, 20}}));
        page->consumeTableView()->scrollToRowAtIndexPath({0, 0});
        auto *cell = qobject_cast<VMVirtualCoinComsumeptionRecordCell *>(
            page->consumeTableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        // A consumption of 15 is expected to show as "-15".
        QCOMPARE(cell->consumeCount()->text(), u"-15"_s);
        QCOMPARE(cell->consumeDetail()->text(), u"洗车抵扣"_s);
        // Pressed again on its own page: asked again, the rows replaced.
        screen->setReply(u"goldConsumptionLog"_s, records(1));
        page->consumeButton()->click();
        // A second press on the records tab asks again and replaces the 3 rows with 1 rather than
        // adding to them.
        QTRY_COMPARE(page->consumeRows().size(), 1);
        QCOMPARE(screen->requests(u"goldConsumptionLog"_s).size(), 2);
        page->increaseButton()->click();
        QVERIFY(isActive(page->increaseButton()));
        // Going back to the earnings tab also scrolls the pages back to 0.
        QCOMPARE(page->contentScrollView()->horizontalScrollBar()->value(), 0);
    }

    void swipeToTheRecordsAsksOnlyWhileEmpty()
    {
        screen->setReply(u"goldConsumptionLog"_s, records(0));
        openPage();
        QScrollBar *bar = page->contentScrollView()->horizontalScrollBar();
        const int width = page->contentScrollView()->viewport()->width();
        QVERIFY(width > 0);
        // A swipe that ends between the pages counts as the page under its left edge.
        bar->setValue(width / 2);
        page->scrollViewDidEndDecelerating();
        QVERIFY(screen->requests(u"goldConsumptionLog"_s).isEmpty());
        QVERIFY(isActive(page->increaseButton()));
        bar->setValue(width);
        page->scrollViewDidEndDecelerating();
        QTRY_COMPARE(screen->requests(u"goldConsumptionLog"_s).size(), 1);
        QVERIFY(isActive(page->consumeButton()));
        // An empty page is asked for again on the next swipe to it, a full one is not.
        QTRY_VERIFY(!page->recordsLoading());
        screen->setReply(u"goldConsumptionLog"_s, records(2));
        page->scrollViewDidEndDecelerating();
        QTRY_COMPARE(page->consumeRows().size(), 2);
        // Two rows are now held, so landing on the records again sends nothing and the count stays
        // at 2.
        page->scrollViewDidEndDecelerating();
        QCOMPARE(screen->requests(u"goldConsumptionLog"_s).size(), 2);
    }

    // A sideways drag that starts on a row turns the page once it has gone a fifth of
    // the way, and springs back short of that; the tabs follow and the records load. An
    // up-and-down drag turns nothing. The desktop's scroll bar is not shown.
    void aSidewaysDragTurnsThePage()
    {
        screen->setReply(u"goldConsumptionLog"_s, records(2));
        openPage();
        QTRY_VERIFY(page->increaseTableView()->numberOfRowsInSection(0) > 0);
        QScrollBar *bar = page->contentScrollView()->horizontalScrollBar();
        QVERIFY(!bar->isVisible());
        const int width = page->contentScrollView()->viewport()->width();
        QVERIFY(width > 0);
        QCOMPARE(bar->value(), 0);
        // Row 0 is scrolled into view and its cell is returned, as the widget the drag starts on.
        const auto firstRow = [](TableView *table) {
            table->scrollToRowAtIndexPath({0, 0});
            return table->cellForRowAtIndexPath({0, 0});
        };
        // The drag presses at the widget's centre in window coordinates, moves in ten equal steps
        // and releases at the end point.
        const auto drag = [this](QWidget *from, QPoint by) {
            QWindow *window = screen.window()->windowHandle();
            const QPoint start = from->mapTo(screen.window(), from->rect().center());
            QTest::mousePress(window, Qt::LeftButton, {}, start);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(window, start + by * i / 10);
            QTest::mouseRelease(window, Qt::LeftButton, {}, start + by);
        };

        // An eighth of the width is short of a fifth, so the page springs back; the vertical drag
        // that follows must not turn it either.
        drag(firstRow(page->increaseTableView()), {-width / 8, 0});
        QCOMPARE(bar->value(), 0);
        drag(firstRow(page->increaseTableView()), {0, -60});
        QCOMPARE(bar->value(), 0);
        QVERIFY(isActive(page->increaseButton()));
        QVERIFY(screen->requests(u"goldConsumptionLog"_s).isEmpty());

        // A third of the width is past a fifth, so the page turns to the records, which then load.
        drag(firstRow(page->increaseTableView()), {-width / 3, 0});
        QCOMPARE(bar->value(), width);
        QVERIFY(isActive(page->consumeButton()));
        QVERIFY(!isActive(page->increaseButton()));
        QTRY_COMPARE(page->consumeRows().size(), 2);

        drag(firstRow(page->consumeTableView()), {width / 3, 0});
        QCOMPARE(bar->value(), 0);
        QVERIFY(isActive(page->increaseButton()));
        // The records page already holds rows, so dragging back and forth sends no second request.
        QCOMPARE(screen->requests(u"goldConsumptionLog"_s).size(), 1);
    }

    // A sideways wheel turns a page a notch; a touchpad moves the pages and they settle
    // on the nearest once it lets go.
    void aSidewaysWheelTurnsThePage()
    {
        screen->setReply(u"goldConsumptionLog"_s, records(1));
        openPage();
        QScrollBar *bar = page->contentScrollView()->horizontalScrollBar();
        const int width = page->contentScrollView()->viewport()->width();
        QWidget *over = page->increaseTableView()->viewport();
        // Sends one wheel event at the viewport's centre with the given pixel and angle deltas and
        // phase, as a mouse wheel (no phase) or a touchpad (update and end) would.
        const auto turn = [over](QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
            const QPointF at(over->width() / 2.0, over->height() / 2.0);
            QWheelEvent event(at, over->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
            QApplication::sendEvent(over, &event);
        };
        // One notch, an angle delta of -120 sideways, turns a whole page forward, and +120 turns
        // it back.
        turn({}, {-120, 0}, Qt::NoScrollPhase);
        QCOMPARE(bar->value(), width);
        QVERIFY(isActive(page->consumeButton()));
        QTRY_COMPARE(page->consumeRows().size(), 1);
        turn({}, {120, 0}, Qt::NoScrollPhase);
        QCOMPARE(bar->value(), 0);
        QVERIFY(isActive(page->increaseButton()));

        // A touchpad update moves the bar by its pixel delta, here just past half a page. Its end
        // then settles on the nearer page, the second one.
        turn({-width / 2 - 10, 0}, {-(width / 2 + 10) * 4, 0}, Qt::ScrollUpdate);
        QCOMPARE(bar->value(), width / 2 + 10);
        turn({}, {}, Qt::ScrollEnd);
        QCOMPARE(bar->value(), width);
        QVERIFY(isActive(page->consumeButton()));
    }

    // With animations on, the page may go while its pages still slide.
    // The page goes while its pages slide: the slide ends with the page, reaching nothing of it.
    void leavingWhileThePagesSlide()
    {
        // The guard turns animations on for this test only, so the wheel starts a real slide.
        TestSupport::AnimationsOn animations;
        openPage();
        QWidget *over = page->increaseTableView()->viewport();
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), {}, {-120, 0}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(over, &event);
        // No event has been delivered since the wheel: the slide it started is still under way.
        const QList<QAbstractAnimation *> animationsOfPage = page->findChildren<QAbstractAnimation *>();
        // At least one animation owned by the page must still be running when the page is popped.
        QVERIFY(
            std::any_of(animationsOfPage.cbegin(), animationsOfPage.cend(), [](const QAbstractAnimation *animation) {
                return animation->state() == QAbstractAnimation::Running;
            }));
        nav()->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitUntilStill());
        // The QPointer clears once the page has been deleted, which must happen while its slide is
        // under way.
        QTRY_VERIFY(!page);
    }

    // Two presses before the first request is even sent ask once.
    void pressesWhileTheRecordsLoadAskOnce()
    {
        screen->setReply(u"goldConsumptionLog"_s, records(3));
        openPage();
        page->consumeButton()->click();
        // Two clicks in a row must lead to one request, and the loading flag must be cleared once
        // the rows arrive.
        page->consumeButton()->click();
        QTRY_COMPARE(page->consumeRows().size(), 3);
        QTRY_VERIFY(!page->recordsLoading());
        QCOMPARE(screen->requests(u"goldConsumptionLog"_s).size(), 1);
    }

    void failuresSayNetworkTroubleOnlyForTransport()
    {
        // A refused member request removes the spinner and leaves the earnings empty.
        screen->setReply(u"memberInfo"_s, StandinReply::failure(u"请先登录"_s));
        openPage();
        QTRY_VERIFY(!page->findChild<QObject *>(u"spinner"_s));
        QCOMPARE(page->increaseTableView()->numberOfRowsInSection(0), 0);
        screen->setReply(u"goldConsumptionLog"_s, StandinReply::raw("oops", "text/plain", 500));
        page->consumeButton()->click();
        // The message list is expected to hold only the network message from the records' 500
        // reply, so the earlier refusal showed no message.
        QTRY_COMPARE(screen.messages(), QStringList{u"网络异常，请重试"_s});
        QVERIFY(page->consumeRows().isEmpty());
    }
};

// Because the class declares Q_OBJECT inside a .cpp file, the moc output has to be included after
// it.
VELMORA_TEST_MAIN(VirtualCoinPageTest)
#include "tst_virtual_coin_page.moc"
