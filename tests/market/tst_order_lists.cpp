#include "core/lists/PagedListView.h"
#include "core/lists/PurchaseOrderRow.h"
#include "core/lists/QuoteRow.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/net/ServerAddress.h"
#include "market/MarketRegistration.h"
#include "market/VMManagerOrderCell.h"
#include "market/VMManagerOrderCellReformer.h"
#include "market/VMManagerOrderRow.h"
#include "market/VMOrderToBuyCell.h"
#include "market/VMQuotePriceCell.h"
#include "platform/base/NotificationCenter.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"
#include "ui/singelServiceDetail.h"

#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Saved in `init` and expected as mobileNo in the request bodies.
const QString userNumber = u"13800138000"_s;

QString url(const QString &endpoint)
{
    return ServerAddress::client(endpoint);
}

// `count` orders with ids "<prefix><first>" on, in state 30.
StandinReply orders(const QString &prefix, int first, int count, int delayMs = 0)
{
    // Wrapped in a status "0" envelope; `delayMs` holds the answer back, which lets one tab answer
    // after another.
    QJsonArray data;
    // e.g. orders("a", 21, 20) gives ids a21 to a40.
    for (int i = first; i < first + count; ++i)
        data.append(QJsonObject{{u"id"_s, prefix + QString::number(i)},
                                {u"carId"_s, u"c%1"_s.arg(i)},
                                {u"orderState"_s, 30},
                                {u"carType"_s, 0},
                                {u"type"_s, 0},
                                {u"price"_s, 10}});
    return StandinReply::json({{u"status"_s, u"0"_s}, {u"info"_s, u"成功"_s}, {u"data"_s, data}}, delayMs);
}

// One quote, id q1, with an empty commission.
StandinReply quotes()
{
    return StandinReply::success(QJsonArray{QJsonObject{{u"quoteId"_s, u"q1"_s},
                                                        {u"state"_s, 0},
                                                        {u"price"_s, 12},
                                                        {u"commission"_s, u""_s},
                                                        {u"carStoreName"_s, u"一号店"_s}}});
}

// Collects ids of order and quote rows in list order; rows of any other type are skipped.
QStringList ids(const ListRows &rows)
{
    QStringList list;
    for (const auto &row : rows) {
        if (const auto *order = listRowAs<PurchaseOrderRow>(row))
            list << order->Id;
        else if (const auto *quote = listRowAs<QuoteRow>(row))
            list << quote->Id;
    }
    return list;
}

} // namespace

// The order and quote lists as the user centre opens them, against the in-process stand-in.
class OrderListsTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    QPointer<userOperationBaseViewController> list;

    // Bodies in the order the requests arrived.
    QList<QJsonObject> sent(const QString &endpoint) const
    {
        QList<QJsonObject> bodies;
        for (const StandinRequest &request : screen->requests(endpoint))
            bodies.append(request.json);
        return bodies;
    }
    // A body without pageno counts as page 0.
    QList<int> pagesAsked(const QString &endpoint) const
    {
        QList<int> pages;
        for (const QJsonObject &body : sent(endpoint))
            pages.append(body.value(u"pageno"_s).toInt());
        return pages;
    }
    // Idle means the header is neither refreshing nor waiting and the footer is not loading more.
    static bool idle(PagedListView *view)
    {
        return !view->refreshHeader()->isRefreshing() && !view->refreshHeader()->isWaiting()
            && !view->loadMoreFooter()->isRefreshing();
    }
    // Each row's height defaults to its own cellHeight; a test may replace the block after
    // pushing.
    void push(userOperationBaseViewController *next)
    {
        list = next;
        list->setHeightOfCellBlock([](const ListRow &row, int) { return row.cellHeight(); });
        screen.nav()->pushViewController(list, false);
    }
    // Waits up to 10 s on the list of the tab currently shown.
    void waitForList(userOperationBaseViewController *shown) const
    {
        QTRY_VERIFY_WITH_TIMEOUT(idle(shown->currentList()), 10000);
    }
    // Null whenever no alert is presented.
    AlertController *alert() const { return qobject_cast<AlertController *>(list->presentedViewController()); }

private slots:
    void initTestCase() { registerMarket(); }

    void init()
    {
        screen.open();
        // Recording must be on for `sent` and `pagesAsked` to see anything.
        screen->setRecording(true);
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(true);
    }

    void cleanup() { screen.close(); }

    // The demo bookings of the stand-in, as the user centre's entry lists them.
    void bookingsOfTheDemoUser()
    {
        // No tabs, one URL, no history URLs and one reformer.
        push(new userOperationBaseViewController(u"我的预约/买车订单"_s, {}, {url(u"appointmentOrderList"_s)}, {},
                                                 {u"VMOrderToBuyCellReformer"_s}));
        waitForList(list);
        QCOMPARE(list->title(), u"我的预约/买车订单"_s);
        // A single URL gives no tab strip, and no history URLs give no right bar item.
        QVERIFY(!list->tabStrip());
        QVERIFY(list->rightBarItems().isEmpty());
        // The user's number and page 1 of 20.
        QCOMPARE(sent(u"appointmentOrderList"_s).first(),
                 QJsonObject({{u"mobileNo"_s, userNumber}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}}));
        QVERIFY(!list->cellsArray().isEmpty());
        // Scrolling first makes sure the first cell exists.
        list->tableView()->scrollToRowAtIndexPath({0, 0});
        auto *cell = qobject_cast<VMOrderToBuyCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        const auto *row = listRowAs<VMOrderToBuyRow>(list->cellsArray().first());
        QCOMPARE(cell->payStateLabel()->text(), row->payStateText);
        QVERIFY(!row->payStateText.trimmed().isEmpty());
        // The row's height is its cellHeight, through the block set in `push`.
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), int(row->cellHeight()));
    }

    // A cell shows the rows that scroll by: a shorter row leaves nothing of a longer one.
    void cellShowsRowAfterRow()
    {
        const QJsonObject store{{u"carStoreName"_s, u"一号店"_s},
                                {u"carStoreAddress"_s, u"睢宁县睢邳路东方汽车城B区12号"_s}};
        const QJsonObject longOrder{{u"id"_s, u"1"_s},     {u"carType"_s, 1},     {u"type"_s, 1},
                                    {u"orderState"_s, 20}, {u"maxCarAge"_s, 999}, {u"carStoreBean"_s, store},
                                    {u"commission"_s, 5}};
        const QJsonObject shortOrder{
            {u"id"_s, u"2"_s}, {u"carType"_s, 0}, {u"type"_s, 0}, {u"orderState"_s, 30}, {u"commission"_s, 800}};
        // The reformer is fed directly, without a list.
        const ListRows rows = VMManagerOrderCellReformer().reformData({{u"data"_s, QJsonArray{longOrder, shortOrder}}});
        // One cell shows both rows in turn, as a reused cell would.
        VMManagerOrderCell cell;
        // Names of the detail lines visible in the cell.
        const auto shownLines = [&cell] {
            QStringList names;
            for (const singelServiceDetail *line : cell.findChildren<singelServiceDetail *>()) {
                if (line->isVisibleTo(&cell))
                    names << line->serviceNameLabel()->text();
            }
            return names;
        };
        // Where a line's value runs in the cell, left and right edge.
        const auto valueSpan = [&cell](const QString &name) {
            for (const singelServiceDetail *line : cell.findChildren<singelServiceDetail *>()) {
                if (line->isVisibleTo(&cell) && line->serviceNameLabel()->text() == name) {
                    const QRect value = line->countLabel()->geometry().translated(line->pos());
                    // Adding 1 makes the right edge exclusive.
                    return std::pair{value.left(), value.right() + 1};
                }
            }
            // (-1, -1) when no visible line has that name.
            return std::pair{-1, -1};
        };
        // Shown so that the lines get a real geometry.
        cell.show();
        cell.showRow(*rows.at(0));
        // The long row shows nine detail lines.
        QCOMPARE(shownLines().size(), 9);
        // The address runs from 80 points in to 23 before the right edge: a usual one on one line.
        QCOMPARE(valueSpan(u"地址"_s), std::pair(80, 352));
        // 8 + 359 / 2 = 187 to 8 + 359 - 16 = 351: a short value keeps to the right half.
        QCOMPARE(valueSpan(u"店铺名称"_s), std::pair(8 + 359 / 2, 8 + 359 - 16));
        for (const singelServiceDetail *line : cell.findChildren<singelServiceDetail *>()) {
            if (line->serviceNameLabel()->text() == u"地址"_s) {
                const QLabel *address = line->countLabel();
                // Under two line spacings means the address fits on one line.
                QVERIFY(address->heightForWidth(address->width()) < 2 * address->fontMetrics().lineSpacing());
            }
        }
        QCOMPARE(cell.height(), 552);
        // The long row's commission of 5 shows as "-".
        QCOMPARE(cell.commissionLabel()->text(), u"佣金 -元"_s);
        cell.showRow(*rows.at(1));
        // Only two lines remain, so none of the long row's other lines stay visible.
        QCOMPARE(shownLines(), QStringList({u"购车人"_s, u"购车人电话"_s}));
        QCOMPARE(valueSpan(u"购车人"_s), std::pair(8 + 359 / 2, 8 + 359 - 16));
        // The cell shrinks from 552 to 226.
        QCOMPARE(cell.height(), 226);
        QCOMPARE(cell.commissionLabel()->text(), u"佣金 800元"_s);
        // The short row hides the miles label.
        QVERIFY(cell.milesLabel()->isHidden());
    }

    void pagesRefreshAndFailure()
    {
        // A full page of 20, so the list offers more.
        screen->setReply(u"appointmentOrderList"_s, orders(u"a"_s, 1, 20));
        push(new userOperationBaseViewController(u"我的预约/买车订单"_s, {}, {url(u"appointmentOrderList"_s)}, {},
                                                 {u"VMOrderToBuyCellReformer"_s}));
        waitForList(list);
        // currentPage is the next page to ask.
        QCOMPARE(list->currentPage(), 2);

        screen->setReply(u"appointmentOrderList"_s, orders(u"a"_s, 21, 20));
        list->loadMoreData();
        waitForList(list);
        // Only 5 rows, short of the page size 20.
        screen->setReply(u"appointmentOrderList"_s, orders(u"a"_s, 41, 5));
        list->loadMoreData();
        waitForList(list);
        QCOMPARE(pagesAsked(u"appointmentOrderList"_s), QList<int>({1, 2, 3}));
        // 20 + 20 + 5 = 45 rows; the next page to ask is 4.
        QCOMPARE(list->cellsArray().size(), 45);
        QCOMPARE(list->currentPage(), 4);

        // A failed page keeps the rows and the page it will ask again.
        screen->setReply(u"appointmentOrderList"_s, StandinReply::failure(u"系统繁忙"_s));
        // The refused load-more shows the generic message and keeps 45 rows and page 4.
        list->loadMoreData();
        waitForList(list);
        QCOMPARE(list->cellsArray().size(), 45);
        QCOMPARE(list->currentPage(), 4);
        QVERIFY(screen.messages().contains(u"数据请求失败，请重试"_s));
        // A refresh that gets a 503 also keeps the rows and the counter.
        screen->setReply(u"appointmentOrderList"_s, StandinReply::raw("down", "text/plain", 503));
        list->refreshData();
        waitForList(list);
        QCOMPARE(list->cellsArray().size(), 45);
        QCOMPARE(list->currentPage(), 4);

        // A refresh starts over from page 1 and replaces the rows.
        screen->setReply(u"appointmentOrderList"_s, orders(u"b"_s, 1, 3));
        // Three b rows replace all 45 and the counter goes back to 2.
        list->refreshData();
        waitForList(list);
        QCOMPARE(pagesAsked(u"appointmentOrderList"_s).last(), 1);
        QCOMPARE(ids(list->cellsArray()), QStringList({u"b1"_s, u"b2"_s, u"b3"_s}));
        QCOMPARE(list->currentPage(), 2);
    }

    void rowTapsAndHeights()
    {
        screen->setReply(u"newCarBuyOrderList"_s, orders(u"m"_s, 1, 2));
        push(new userOperationBaseViewController(u"我的经纪订单"_s, {u"新车订单"_s, u"二手车订单"_s},
                                                 {url(u"newCarBuyOrderList"_s), url(u"oldCarBuyOrderList"_s)}, {},
                                                 {u"VMManagerOrderCellReformer"_s, u"VMManagerOrderCellReformer"_s}));
        QList<int> asked;
        // Replaced after `push`: it records each row index asked and gives every row 90.
        list->setHeightOfCellBlock([&asked](const ListRow &, int index) {
            asked.append(index);
            return 90.0;
        });
        QStringList tapped;
        // The callback gets the tapped row, the navigation controller and the list that owns it.
        list->setSelectedCell(
            [&tapped, this](const ListRow &row, NavigationController *nav, userOperationBaseViewController *from) {
                QCOMPARE(nav, screen.nav());
                QCOMPARE(from, list.data());
                const auto *order = dynamic_cast<const PurchaseOrderRow *>(&row);
                QVERIFY(order && order->isBrokerage());
                tapped << order->Id;
            });
        waitForList(list);
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 1}).height(), 90);
        QVERIFY(asked.contains(1));
        list->tableView()->scrollToRowAtIndexPath({0, 1});
        auto *cell = qobject_cast<VMManagerOrderCell *>(list->tableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell);
        // A real click on the second cell reports its order, m2.
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(tapped, QStringList{u"m2"_s});
    }

    // The old tab's late page never shows under the new tab, nor do its load-mores.
    void tabSwitchWithALateReply()
    {
        // The first tab's answer is held back 1500 ms.
        screen->setReply(u"newCarBuyOrderList"_s, orders(u"new"_s, 1, 2, 1500));
        screen->setReply(u"oldCarBuyOrderList"_s, orders(u"old"_s, 1, 2));
        push(new userOperationBaseViewController(
            u"我的经纪订单"_s, {u"新车订单"_s, u"二手车订单"_s, u"二手车信息"_s},
            {url(u"newCarBuyOrderList"_s), url(u"oldCarBuyOrderList"_s), url(u"myReleaseCarList"_s)}, {},
            {u"VMManagerOrderCellReformer"_s, u"VMManagerOrderCellReformer"_s, u"VMUploadCarCellReformer"_s}));
        // Three tabs and no history URLs, so no right bar item.
        QCOMPARE(list->btnArray().size(), 3);
        QVERIFY(list->rightBarItems().isEmpty());
        // The first tab's request has gone out before the switch.
        QTRY_COMPARE(sent(u"newCarBuyOrderList"_s).size(), 1);

        list->btnArray().at(1)->click();
        QCOMPARE(list->currentIndex(), 1);
        // The chosen tab's text takes the navigation bar colour and the others do not.
        QCOMPARE(list->btnArray().at(1)->palette().color(QPalette::ButtonText), UIColor::navigationbarColor());
        QVERIFY(list->btnArray().at(0)->palette().color(QPalette::ButtonText) != UIColor::navigationbarColor());
        waitForList(list);
        QCOMPARE(ids(list->cellsArray()), QStringList({u"old1"_s, u"old2"_s}));

        // The first tab's page arrives late, into its own list only.
        QTRY_VERIFY_WITH_TIMEOUT(idle(list->pagedList(0)), 10000);
        // The late page lands in tab 0's own paged list.
        QCOMPARE(ids(list->pagedList(0)->rows()), QStringList({u"new1"_s, u"new2"_s}));
        QCOMPARE(ids(list->cellsArray()), QStringList({u"old1"_s, u"old2"_s}));
        // Each tab has its own paged list, and only the current one is visible.
        QVERIFY(list->tableView()->isVisible());
        QVERIFY(!list->pagedList(0)->isVisible());

        // A tap on the tab shown asks nothing.
        list->btnArray().at(1)->click();
        // Still one request, so tapping the current tab does not reload it.
        QCOMPARE(sent(u"oldCarBuyOrderList"_s).size(), 1);
    }

    void historyLists()
    {
        screen->setReply(u"washOrderList"_s, orders(u"w"_s, 1, 1));
        screen->setReply(u"historyWashOrderList"_s, orders(u"h"_s, 1, 1));
        push(new userOperationBaseViewController(u"我的消费订单"_s, {u"洗车订单"_s, u"钣喷订单"_s},
                                                 {url(u"washOrderList"_s), url(u"sprayOrderList"_s)},
                                                 {url(u"historyWashOrderList"_s), url(u"historySprayOrderList"_s)},
                                                 {u"VMOrderToBuyCellReformer"_s, u"VMOrderToBuyCellReformer"_s}));
        waitForList(list);
        // History URLs give one right bar item.
        QCOMPARE(list->rightBarItems().size(), 1);
        QCOMPARE(list->rightBarItems().first()->text(), u"历史订单"_s);
        // Triggering it pushes a second list of the history URLs.
        list->rightBarItems().first()->trigger();
        auto *history = qobject_cast<userOperationBaseViewController *>(screen.nav()->topViewController());
        QVERIFY(history && history != list);
        waitForList(history);
        QCOMPARE(history->title(), u"历史订单"_s);
        // The history list keeps the same tab names.
        QCOMPARE(history->subTitlesArray(), list->subTitlesArray());
        QVERIFY(history->rightBarItems().isEmpty());
        QCOMPARE(ids(history->cellsArray()), QStringList{u"h1"_s});
        // The history list is given a height block too.
        QVERIFY(history->heightOfCellBlock());
    }

    void extraParametersAreWrittenBack()
    {
        screen->setReply(u"quoteList"_s, quotes());
        // Shared so that the test can read what the list writes into it.
        auto parameters = std::make_shared<QJsonObject>(QJsonObject{{u"id"_s, u"car7"_s}});
        // This constructor takes URLs, reformers and extra parameters without tab names.
        push(new userOperationBaseViewController(u"报价列表"_s, {url(u"quoteList"_s)}, {u"VMQuotePriceCellReformer"_s},
                                                 parameters));
        waitForList(list);
        const QJsonObject expected{
            {u"id"_s, u"car7"_s}, {u"mobileNo"_s, userNumber}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}};
        QCOMPARE(sent(u"quoteList"_s).first(), expected);
        // The list writes mobileNo, pageno and pagesize back into the caller's object, so it
        // equals the body sent.
        QCOMPARE(*parameters, expected);
        QCOMPARE(ids(list->cellsArray()), QStringList{u"q1"_s});
        list->tableView()->scrollToRowAtIndexPath({0, 0});
        QVERIFY(qobject_cast<VMQuotePriceCell *>(list->tableView()->cellForRowAtIndexPath({0, 0})));
    }

    // `answer` chooses the choiceQuote reply, `message` is what must show, `reloads` whether the
    // quote list is asked again.
    void quoteChoice_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("chosen") << u"chosen"_s << u"选择报价成功！"_s << true;
        QTest::newRow("refused") << u"refused"_s << u"您已选择报价！"_s << false;
        QTest::newRow("network failure") << u"down"_s << u"选择报价失败，请稍候再试"_s << false;
    }
    void quoteChoice()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(bool, reloads);
        screen->setReply(u"quoteList"_s, quotes());
        // A success, a refusal with a reason, or a 503.
        screen->setReply(u"choiceQuote"_s,
                         answer == u"chosen"_s        ? StandinReply::success()
                             : answer == u"refused"_s ? StandinReply::failure(u"已选择"_s)
                                                      : StandinReply::raw("down", "text/plain", 503));
        push(new userOperationBaseViewController(u"报价列表"_s, {url(u"quoteList"_s)}, {u"VMQuotePriceCellReformer"_s},
                                                 std::make_shared<QJsonObject>(QJsonObject{{u"id"_s, u"car7"_s}})));
        waitForList(list);
        // The body a confirmed choice must send.
        const QJsonObject choice{{u"quoteId"_s, u"q1"_s}, {u"carOrderId"_s, u"car7"_s}, {u"mobileNo"_s, userNumber}};

        // "取消" only closes.
        list->choosePersonalPrice(choice, url(u"choiceQuote"_s));
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), u"选择报价"_s);
        QCOMPARE(alert()->message(), u"确认选择当前商家的报价?"_s);
        QVERIFY(alert()->tapButton(u"取消"_s));
        // After the cancel no choice is sent; the check below finds only the confirmed one.
        QTRY_VERIFY(!alert());

        list->choosePersonalPrice(choice, url(u"choiceQuote"_s));
        QTRY_VERIFY(alert());
        QVERIFY(alert()->tapButton(u"确认"_s));
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(message), 10000);
        // Exactly one choice body, from the confirm.
        QCOMPARE(sent(u"choiceQuote"_s), QList<QJsonObject>{choice});
        // Only a successful choice asks the quote list again.
        QTRY_COMPARE(sent(u"quoteList"_s).size(), reloads ? 2 : 1);
        waitForList(list);
        // The list still shows q1 afterwards.
        QCOMPARE(ids(list->cellsArray()), QStringList{u"q1"_s});
    }

    // A list and the history list over it both hear an appraisal; the one holding the
    // appraised row posts it, once.
    void appraisalPostedOnceWithTwoListsOpen()
    {
        screen->setReply(u"washOrderList"_s, orders(u"w"_s, 1, 1));
        screen->setReply(u"historyWashOrderList"_s, orders(u"h"_s, 1, 1));
        screen->setReply(u"appraiseOrder"_s, StandinReply::success());
        push(new userOperationBaseViewController(u"我的消费订单"_s, {u"洗车订单"_s, u"钣喷订单"_s},
                                                 {url(u"washOrderList"_s), url(u"sprayOrderList"_s)},
                                                 {url(u"historyWashOrderList"_s), url(u"historySprayOrderList"_s)},
                                                 {u"VMOrderToBuyCellReformer"_s, u"VMOrderToBuyCellReformer"_s}));
        waitForList(list);
        // Kept as QPointer to the lower list while the history list is pushed over it.
        QPointer<userOperationBaseViewController> first = list;
        // The same history push that the right bar item triggers.
        first->showHistory();
        auto *history = qobject_cast<userOperationBaseViewController *>(screen.nav()->topViewController());
        QVERIFY(history && history != first);
        waitForList(history);

        // Posted as the notification's info, and expected verbatim as the appraisal body.
        const QVariantMap userInfo{
            {u"id"_s, u"h1"_s}, {u"orderType"_s, 0}, {u"goodState"_s, 1}, {u"mobileNo"_s, userNumber}};
        history->tableView()->scrollToRowAtIndexPath({0, 0});
        QWidget *row = history->tableView()->cellForRowAtIndexPath({0, 0});
        QVERIFY(row);
        // The history row is the sender; both lists hear the notification.
        NotificationCenter::defaultCenter().postNotificationName(u"appraiseGood"_s, row, userInfo);
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"评价成功!"_s), 10000);
        QCOMPARE(sent(u"appraiseOrder"_s), QList<QJsonObject>{QJsonObject::fromVariantMap(userInfo)});
        // One success message, so the lower list did not post it as well.
        QCOMPARE(screen.messages().count(u"评价成功!"_s), 1);
        // Only the list that posted reloads its own endpoint.
        QTRY_COMPARE(sent(u"historyWashOrderList"_s).size(), 2);
        QCOMPARE(sent(u"washOrderList"_s).size(), 1);

        // A row of the list beneath: that list posts it.
        first->tableView()->scrollToRowAtIndexPath({0, 0});
        QWidget *firstRow = first->tableView()->cellForRowAtIndexPath({0, 0});
        QVERIFY(firstRow);
        // The next appraisal is refused.
        screen->setReply(u"appraiseOrder"_s, StandinReply::failure(u"不能评价"_s));
        QVariantMap normal = userInfo;
        normal.insert(u"id"_s, u"w1"_s);
        normal.insert(u"goodState"_s, 0);
        // An appraiseNormal for the lower list's row w1 with goodState 0.
        NotificationCenter::defaultCenter().postNotificationName(u"appraiseNormal"_s, firstRow, normal);
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"评价失败，请重试！"_s), 10000);
        QCOMPARE(sent(u"appraiseOrder"_s).size(), 2);
        // The lower list sent this body, and the refusal showed the failure message.
        QCOMPARE(sent(u"appraiseOrder"_s).last(), QJsonObject::fromVariantMap(normal));
    }
};

VELMORA_TEST_MAIN(OrderListsTest)
#include "tst_order_lists.moc"
