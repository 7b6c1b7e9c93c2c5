#include "core/CoreRegistration.h"
#include "core/app/ViewController.h"
#include "core/lists/ListRow.h"
#include "core/lists/PagedListView.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "market/CarListEntries.h"
#include "market/MarketRegistration.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListRow.h"
#include "market/VMCarListViewController.h"
#include "market/carListAdvancedScreeningViewController.h"
#include "platform/widgets/Carousel.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/RJDropDownMenu.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

using namespace Qt::StringLiterals;
using PickerTestSupport::tapRow;

// Lets StandinReply values travel through QTest data columns.
Q_DECLARE_METATYPE(StandinReply)

namespace {

// A tap where the user puts a finger: on whatever lies under that point of the window.
void tap(QWidget *widget, QPoint position)
{
    // The click goes to the window at the mapped point, so whatever lies on top there receives it,
    // as it would from a real finger.
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, position));
}

QStringList shownMessages()
{
    // The texts of the progress overlays now on the key window; an empty list means no message is
    // shown.
    return ProgressOverlay::shownTexts(Window::keyWindow());
}

QJsonObject firstRequest()
{
    // The body of the first carList request: default sort condition -1, page 1 of 20, city id
    // 11067, and the same unlimited ranges as the filter rules.
    return QJsonDocument::fromJson(R"({"mobileNo": "", "condition": "-1", "brandId": "", "modelId": "", "seriesId": "",
        "cityId": "11067", "carColorId": "", "minCarAge": 0, "maxCarAge": 999, "minMiles": 0, "maxMiles": 9999,
        "minPrice": 0, "maxPrice": 9999, "carType": 2, "pageno": 1, "pagesize": 20})")
        .object();
}

// A full page of the same kind of car, for paging through the stand-in.
QJsonArray fullPage()
{
    // Twenty records, matching pagesize 20 in the request; only carid differs between them.
    QJsonArray page;
    for (int i = 1; i <= 20; ++i) {
        page.append(QJsonObject{{u"carid"_s, QString::number(i)},
                                {u"brandName"_s, u"本田"_s},
                                {u"seriesName"_s, u"雅阁"_s},
                                {u"price"_s, 17.5},
                                {u"carType"_s, 1},
                                {u"fixedPrice"_s, u""_s}});
    }
    return page;
}

double priceOf(const VMCarListRow *row)
{
    // Strips 万 from texts such as 21.8万 and parses the rest; a text without a number gives 0.
    return QString(row->carPrice).remove(u"万"_s).toDouble();
}

} // namespace

class CarListScreenTest : public QObject
{
    Q_OBJECT

private:
    PickerStack stack{ScreenFixture::Server::Standin};
    // A QPointer, so a test can wait for the list to be deleted after it pops.
    QPointer<VMCarListViewController> list;

    QList<QJsonObject> sent() const
    {
        QList<QJsonObject> bodies;
        for (const StandinRequest &request : stack->requests(u"carList"_s))
            bodies.append(request.json);
        return bodies;
    }

    // Both the header and the footer must settle; a header that is waiting counts as busy as well.
    void waitUntilIdle()
    {
        QTRY_VERIFY(!list->refreshHeader()->isRefreshing() && !list->refreshHeader()->isWaiting());
        QTRY_VERIFY(!list->loadMoreFooter()->isRefreshing());
    }

    // The list as the home screen opens it: the scene "carListVc", pushed onto the stack.
    void openList(bool purposeMode = false)
    {
        list = qobject_cast<VMCarListViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"carListVc"_s));
        QVERIFY(list);
        // Must be set before the push, because the first request goes out once the list is shown
        // and already carries the purpose car type.
        if (purposeMode)
            list->setHasPurposeCarModelEntrance(true);
        stack.nav()->pushViewController(list, true);
        // Exactly one request per opening. Waiting for it and then for idle puts the rows in place
        // before the test looks.
        QTRY_COMPARE(sent().size(), 1);
        waitUntilIdle();
    }

    QList<const VMCarListRow *> carRows() const
    {
        QList<const VMCarListRow *> rows;
        for (const auto &row : list->cellsArray())
            rows.append(listRowAs<VMCarListRow>(row));
        return rows;
    }

    // The car cell on screen for a row.
    VMCarListCell *shownCell(int row) const
    {
        return qobject_cast<VMCarListCell *>(list->tableView()->cellForRowAtIndexPath({0, row}));
    }

    QStringList brandsShown() const
    {
        QStringList brands;
        for (const VMCarListRow *row : carRows())
            brands.append(row->carBrand);
        return brands;
    }

    void chooseSort(const QString &choice)
    {
        // x 40 on the bar is the sort title; 187 and 330, used below, open the brand picker and
        // the advanced filter.
        tap(list->dropDownMenu(), {40, 16});
        // The menu opens later, so its labels are searched only after this wait.
        QTRY_VERIFY(list->dropDownMenu()->menuDropViewShowed());
        // The choice is found by its exact text among the menu's labels and tapped through the
        // window.
        for (QLabel *cell : list->dropDownMenu()->menuDropDownView()->widget()->findChildren<QLabel *>()) {
            if (cell->text() == choice) {
                tap(cell, {10, 10});
                return;
            }
        }
        // QFAIL returns only from this helper, after recording the failure; the calling test
        // carries on.
        QFAIL("no such sort choice");
    }

    // The advanced filter, opened from the bar.
    carListAdvancedScreeningViewController *openFilter()
    {
        // The result is null when something other than the filter ends up on top.
        tap(list->dropDownMenu(), {330, 16});
        auto *filter = qobject_cast<carListAdvancedScreeningViewController *>(stack.top());
        return filter;
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class, before the first storyboard scene is made.
        registerCore();
        registerMarket();
        ReferencePickerScreen::setAnswerDelay(10);
    }

    void init()
    {
        stack.open();
        // Empty hooks by default; tests that need a screen behind an entry set their own.
        CarListEntries::wantedCarType().set({});
        CarListEntries::usedCarOrder().set({});
    }

    void cleanup() { stack.close(); }

    void firstRequestAndRows()
    {
        openList();
        QCOMPARE(list->title(), u"车辆列表"_s);
        // The whole body is compared, so any added or renamed key fails here.
        QCOMPARE(sent().first(), firstRequest());
        // The served city's first page of the demo cars, in listing order.
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 20);
        // currentPage is the next page to ask for: 2 once page 1 has loaded, as the paging test
        // confirms.
        QCOMPARE(list->currentPage(), 2);
        auto *first = qobject_cast<VMCarListCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(first);
        QCOMPARE(first->carId(), u"1"_s);
        QCOMPARE(first->carBrand()->text(), u"大众 朗逸"_s);
        // Rows are 90 high, and outside purpose mode the commission stays hidden.
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 90);
        QVERIFY(first->commissionLabel()->isHidden());
    }

    void theHomeScreensAdvertisementOpensTheList()
    {
        auto *nav = qobject_cast<NavigationController *>(Storyboard::instantiateInitialViewController(u"Main"_s));
        stack.show(nav);
        auto *home = qobject_cast<ViewController *>(nav->topViewController());
        QVERIFY(home);
        QTRY_COMPARE(stack->requests(u"adInfoList"_s).size(), 1);
        // Waits until the home screen's request helper has nothing pending before an advertisement
        // is picked.
        QTRY_COMPARE(home->findChild<RJBaseHttpRequestHelper *>()->pendingCount(), 0);
        // The demo advertisement "本周新到车源" leads to the car list (its car id is "0").
        home->adView()->setCurrentIndex(7, false);
        // Clicking the ad view opens what its current item leads to; the list must then send its
        // first request.
        QTest::mouseClick(home->adView(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<VMCarListViewController *>(nav->topViewController()));
        QTRY_COMPARE(sent().size(), 1);
    }

    // The number sent for each sort choice; 默认排序 goes back to -1, the value of the first request.
    void sortChoiceSendsItsNumber_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("condition");
        QTest::newRow("价格最低") << u"价格最低"_s << 0;
        QTest::newRow("价格最高") << u"价格最高"_s << 1;
        QTest::newRow("车龄最短") << u"车龄最短"_s << 2;
        QTest::newRow("里程最少") << u"里程最少"_s << 3;
        QTest::newRow("默认排序") << u"默认排序"_s << -1;
    }

    void sortChoiceSendsItsNumber()
    {
        QFETCH(QString, choice);
        QFETCH(int, condition);
        openList();
        chooseSort(choice);
        // A sort choice sends exactly one new request, and it starts again from page 1.
        QTRY_COMPARE(sent().size(), 2);
        waitUntilIdle();
        QCOMPARE(sent().last().value(u"condition"_s), QJsonValue(condition));
        QCOMPARE(sent().last().value(u"pageno"_s), QJsonValue(1));
        // The chosen text replaces the bar's first title.
        QCOMPARE(list->dropDownMenu()->titleLablesArray().at(0)->text(), choice);
        const QList<const VMCarListRow *> rows = carRows();
        QCOMPARE(rows.size(), 20);
        // Order is checked only for the two price sorts; for the other conditions the loop
        // condition is false and nothing runs.
        for (int i = 1; i < rows.size() && (condition == 0 || condition == 1); ++i) {
            if (condition == 0)
                QVERIFY(priceOf(rows.at(i - 1)) <= priceOf(rows.at(i)));
            else
                QVERIFY(priceOf(rows.at(i - 1)) >= priceOf(rows.at(i)));
        }
    }

    void brandFromTheBar()
    {
        openList();
        // The bar's middle title pushes the brand picker at its first level.
        tap(list->dropDownMenu(), {187, 16});
        auto *picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(stack.top());
        QVERIFY(picker);
        QCOMPARE(picker->selectLever(), TNSelectLeverFirst);
        QVERIFY(tapRow(stack.table(), u"宝马"_s));
        QTRY_COMPARE(stack.top(), list.data());
        QTRY_COMPARE(sent().size(), 2);
        waitUntilIdle();
        QCOMPARE(list->dropDownMenu()->titleLablesArray().at(1)->text(), u"宝马"_s);
        // 宝马 is sent as the text id "4".
        QCOMPARE(sent().last().value(u"brandId"_s), QJsonValue(u"4"_s));
        QVERIFY(!brandsShown().isEmpty());
        // Each brand line starts with the brand and a space, because fromRecord joins brand and
        // series that way.
        for (const QString &brand : brandsShown())
            QVERIFY2(brand.startsWith(u"宝马 "_s), qPrintable(brand));

        // "不限" gives every brand back.
        tap(list->dropDownMenu(), {187, 16});
        QVERIFY(tapRow(stack.table(), u"不限"_s));
        QTRY_COMPARE(sent().size(), 3);
        waitUntilIdle();
        QCOMPARE(stack.top(), list.data());
        // With no brand chosen, the title reads 全部品牌 and the id goes back to empty.
        QCOMPARE(list->dropDownMenu()->titleLablesArray().at(1)->text(), u"全部品牌"_s);
        QCOMPARE(sent().last().value(u"brandId"_s), QJsonValue(u""_s));
        QCOMPARE(list->cellsArray().size(), 20);
    }

    void advancedFilterReplacesTheRules()
    {
        openList();
        tap(list->dropDownMenu(), {187, 16});
        QVERIFY(tapRow(stack.table(), u"宝马"_s));
        QTRY_COMPARE(sent().size(), 2);
        waitUntilIdle();
        chooseSort(u"价格最高"_s);
        QTRY_COMPARE(sent().size(), 3);
        waitUntilIdle();

        // Confirmed untouched: every city, brand and colour, no ranges, both kinds of car.
        carListAdvancedScreeningViewController *filter = openFilter();
        QVERIFY(filter);
        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(stack.top(), list.data());
        QTRY_COMPARE(sent().size(), 4);
        waitUntilIdle();
        // After the confirm, the request holds the filter's defaults: cityId goes empty and
        // brandId is empty again, though the bar still reads 宝马. Only the sort condition, 1,
        // carries over from the bar.
        QJsonObject expected = firstRequest();
        expected.insert(u"cityId"_s, u""_s);
        expected.insert(u"condition"_s, 1);
        QCOMPARE(sent().last(), expected);
        QCOMPARE(list->dropDownMenu()->titleLablesArray().at(1)->text(), u"宝马"_s);

        // Used cars of 110,000 to 200,000 yuan.
        filter = openFilter();
        QVERIFY(filter);
        // Segments pressed in the filter reach the request only through confirm.
        QTest::mouseClick(filter->carTypeSeg()->segmentButton(1), Qt::LeftButton);
        QTest::mouseClick(filter->priceSeg()->segmentButton(1), Qt::LeftButton);
        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(sent().size(), 5);
        waitUntilIdle();
        QCOMPARE(sent().last().value(u"carType"_s), QJsonValue(1));
        QCOMPARE(sent().last().value(u"minPrice"_s), QJsonValue(11));
        QCOMPARE(sent().last().value(u"maxPrice"_s), QJsonValue(20));
        // Every row shown must be a used car priced 11 to 20, inclusive, as priceOf reads it.
        QVERIFY(!list->cellsArray().isEmpty());
        for (const VMCarListRow *row : carRows()) {
            QCOMPARE(row->carType, u"二手车"_s);
            QVERIFY(priceOf(row) >= 11 && priceOf(row) <= 20);
        }

        // Going back without confirming changes nothing.
        filter = openFilter();
        QTest::mouseClick(filter->carTypeSeg()->segmentButton(0), Qt::LeftButton);
        // Popping instead of confirming: the list keeps carType 1 and sends nothing.
        stack.nav()->popViewControllerAnimated(true);
        QTRY_COMPARE(stack.top(), list.data());
        QCOMPARE(list->paraDic().value(u"carType"_s), QJsonValue(1));
        QCOMPARE(sent().size(), 5);
    }

    void purposeMode()
    {
        openList(true);
        // In purpose mode the very first request already asks for used cars only.
        QCOMPARE(sent().first().value(u"carType"_s), QJsonValue(1));
        QVERIFY(!list->cellsArray().isEmpty());
        for (const VMCarListRow *row : carRows())
            QCOMPARE(row->carType, u"二手车"_s);
        // In purpose mode each visible cell shows its commission.
        QVERIFY(!list->tableView()->visibleCells().isEmpty());
        for (QWidget *cell : list->tableView()->visibleCells())
            QVERIFY(qobject_cast<VMCarListCell *>(cell)->commissionLabel()->isVisible());

        // The filter's car type does not reach the request.
        carListAdvancedScreeningViewController *filter = openFilter();
        QVERIFY(filter);
        // The filter itself records carType 0 after these taps, yet the confirmed request still
        // carries 1.
        QTest::mouseClick(filter->carTypeSeg()->segmentButton(1), Qt::LeftButton);
        QTest::mouseClick(filter->carTypeSeg()->segmentButton(0), Qt::LeftButton);
        QCOMPARE(filter->filterRules().value(u"carType"_s), QJsonValue(0));
        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(sent().size(), 2);
        waitUntilIdle();
        QCOMPARE(sent().last().value(u"carType"_s), QJsonValue(1));

        // A row offers its car, with a copy of the row, for a used-car order.
        VMCarListCell *second = shownCell(1);
        QVERIFY(second);
        // A click at (200, 40) inside the cell opens the car's detail in choose-car mode.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(200, 40));
        auto *detail = qobject_cast<VMCarDetailViewController *>(stack.top());
        QVERIFY(detail);
        QCOMPARE(detail->carId(), second->carId());
        QCOMPARE(detail->displayDetailType(), VMCarDetailDisplayTypeChooseCar);
        const VMCarListCell *handedRow = detail->carListCell();
        // The detail gets its own copy of the cell, a different object that shows the same texts
        // and a 佣金￥ commission text.
        QVERIFY(handedRow && handedRow != second);
        QCOMPARE(handedRow->carBrand()->text(), second->carBrand()->text());
        QCOMPARE(handedRow->commissionLabel()->text(), u"佣金￥%1"_s.arg(second->commissionPrice().toInt()));
    }

    void rowOpensTheDetailAndDreamedModelItsEntry()
    {
        openList();
        VMCarListCell *first = shownCell(0);
        QVERIFY(first);
        // Without a wantedCarType hook the button pushes nothing.
        QTest::mouseClick(list->dreamedCarModelButton(), Qt::LeftButton);
        QCOMPARE(stack.top(), list.data());

        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(200, 40));
        auto *detail = qobject_cast<VMCarDetailViewController *>(stack.top());
        QVERIFY(detail);
        QCOMPARE(detail->carId(), u"1"_s);
        QCOMPARE(detail->displayDetailType(), VMCarDetailDisplayTypeBooking);
        // Outside purpose mode the detail opens in booking mode and gets no cell.
        QVERIFY(!detail->carListCell());
        stack.nav()->popViewControllerAnimated(false);

        // The button pushes whatever screen the hook returns.
        CarListEntries::wantedCarType().set([](const NoArguments &) {
            auto *entry = new Screen;
            entry->setTitle(u"意向车型"_s);
            return entry;
        });
        QTest::mouseClick(list->dreamedCarModelButton(), Qt::LeftButton);
        QTRY_COMPARE(stack.top()->title(), u"意向车型"_s);
    }

    void dreamedModelInPurposeModeGoesThroughThePickers()
    {
        openList(true);
        QStringList orders;
        // Records each order as one line: the cell's brand and model texts, then the brand, series
        // and model ids, then the personal-order flag, which prints as 0 here.
        CarListEntries::usedCarOrder().set([&](const CarListEntries::UsedCarOrder &order) -> Screen * {
            orders.append(u"%1|%2|%3 %4 %5 %6"_s
                              .arg(order.intentCarCell->carBrand()->text(), order.intentCarCell->carModel()->text(),
                                   order.norBrandId, order.norSeriesId, order.norModelId)
                              .arg(order.isPersonalOrder));
            return new Screen;
        });
        QTest::mouseClick(list->dreamedCarModelButton(), Qt::LeftButton);
        QVERIFY(tapRow(stack.table(), u"宝马"_s));
        QTRY_COMPARE(stack.top()->title(), u"宝马"_s);
        QVERIFY(tapRow(stack.table(), u"宝马3系"_s));
        QTRY_COMPARE(stack.top()->title(), u"宝马3系"_s);
        QVERIFY(tapRow(stack.table(), u"2023款 320Li M运动套装"_s));
        // The order reaches the hook once, after the model picker's tap, with ids 4, 12 and 25.
        QTRY_COMPARE(orders, QStringList{u"宝马 3系|2023款 320Li M运动套装|4 12 25 0"_s});
        // The form lies over the three pickers.
        QTRY_COMPARE(stack.nav()->viewControllers().size(), 6);
    }

    void pagingAndRetry()
    {
        // Every page answers with fullPage, so each load adds 20 rows.
        stack->setReply(u"carList"_s, StandinReply::success(fullPage()));
        openList();
        for (int i = 0; i < 2; ++i) {
            list->loadMoreFooter()->triggerLoadMore();
            waitUntilIdle();
        }
        // Three pages of 20 give 60 rows, and page 4 is next.
        QCOMPARE(list->cellsArray().size(), 60);
        QCOMPARE(list->currentPage(), 4);

        // A failed page keeps the rows and is asked for again.
        stack->setReply(u"carList"_s, StandinReply::failure(u"系统繁忙"_s));
        list->loadMoreFooter()->triggerLoadMore();
        waitUntilIdle();
        // The list shows its own failure text, not the server's 系统繁忙.
        QCOMPARE(shownMessages(), QStringList{u"数据请求失败，请重试"_s});
        QCOMPARE(list->cellsArray().size(), 60);
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 60);
        stack->setReply(u"carList"_s, StandinReply::success(fullPage()));
        list->loadMoreFooter()->triggerLoadMore();
        waitUntilIdle();

        QList<int> pages;
        for (const QJsonObject &request : sent())
            pages.append(request.value(u"pageno"_s).toInt());
        // The failed page 4 is asked for again, not skipped.
        QCOMPARE(pages, QList<int>({1, 2, 3, 4, 4}));
        QCOMPARE(list->cellsArray().size(), 80);

        // Pulling down starts again from the first page.
        list->refreshHeader()->beginRefreshing();
        waitUntilIdle();
        QCOMPARE(sent().last().value(u"pageno"_s), QJsonValue(1));
        QCOMPARE(list->cellsArray().size(), 20);
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 20);
        QCOMPARE(list->currentPage(), 2);
    }

    // As a finger would, right after the list has loaded: a drag that starts on a car
    // pulls the list down past its top, the header showing as it follows the finger, and
    // refreshes it when let go; one past the end of the rows loads the next page.
    void pullsByFinger()
    {
        stack->setReply(u"carList"_s, StandinReply::success(fullPage()));
        openList();
        QTRY_VERIFY(shownCell(0));
        QWindow *window = list->window()->windowHandle();
        // The press starts at the centre of the given widget, mapped into window coordinates.
        const auto press = [&](QWidget *on) {
            const QPoint start = on->mapTo(list->window(), on->rect().center());
            QTest::mousePress(window, Qt::LeftButton, {}, start);
            return start;
        };
        // Moves in 40 steps of by/40 pixels each, so the list sees a gradual drag rather than a
        // jump.
        const auto move = [&](QPoint start, int by) {
            for (int i = 1; i <= 40; ++i)
                QTest::mouseMove(window, start + QPoint(0, by * i / 40));
        };
        TableView *table = list->tableView();

        QPoint start = press(shownCell(0)->carModel());
        move(start, 200);
        // A 200-pixel pull shows the release hint, and nothing has been sent before release.
        QVERIFY(list->refreshHeader()->isVisible());
        QCOMPARE(list->refreshHeader()->text(), u"松开立即刷新"_s);
        QVERIFY(table->rectForRowAtIndexPath({0, 0}).top() > 100); // the rows follow the finger
        QCOMPARE(sent().size(), 1);
        // Releasing at the end of the drag refreshes from page 1.
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 200));
        QTRY_COMPARE(sent().size(), 2);
        QCOMPARE(sent().last().value(u"pageno"_s), QJsonValue(1));
        waitUntilIdle();

        // Scrolls so the last of the 20 rows has a cell, then drags up past the end.
        table->scrollToRowAtIndexPath({0, 19});
        start = press(shownCell(19)->carModel());
        move(start, -200);
        QCOMPARE(list->loadMoreFooter()->text(), u"松开立即加载更多"_s);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, -200));
        QTRY_COMPARE(sent().size(), 3);
        QCOMPARE(sent().last().value(u"pageno"_s), QJsonValue(2));
        waitUntilIdle();
        QCOMPARE(list->cellsArray().size(), 40);
        QCOMPARE(stack.nav()->topViewController(), list.data()); // no car was opened
    }

    void repliesWithoutRowsAndBrokenRows()
    {
        openList();
        // A success with no data leaves the list empty.
        stack->setReply(u"carList"_s, StandinReply::success());
        list->refreshHeader()->beginRefreshing();
        waitUntilIdle();
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);

        // Three broken elements still give three rows, each with empty texts.
        stack->setReply(u"carList"_s,
                        StandinReply::success(QJsonArray{QJsonObject(), 7, QJsonObject{{u"carid"_s, QJsonArray()}}}));
        list->refreshHeader()->beginRefreshing();
        waitUntilIdle();
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(carRows().at(2)->carBrand, QString());

        // An empty array is not a failure, so no message is shown.
        stack->setReply(u"carList"_s, StandinReply::success(QJsonArray()));
        list->refreshHeader()->beginRefreshing();
        waitUntilIdle();
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(shownMessages().isEmpty());
    }

    // A refusal, an HTTP 500 and a body that is not JSON must all show the same message.
    void failuresShowTheListsOwnMessage_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("refused") << StandinReply::failure(u"服务器维护中"_s);
        QTest::newRow("HTTP 500") << StandinReply::raw("oops", "text/plain", 500);
        QTest::newRow("not JSON") << StandinReply::raw("<html>", "application/json");
    }

    void failuresShowTheListsOwnMessage()
    {
        QFETCH(StandinReply, reply);
        openList();
        stack->setReply(u"carList"_s, reply);
        list->refreshHeader()->beginRefreshing();
        waitUntilIdle();
        QTRY_COMPARE(shownMessages(), QStringList{u"数据请求失败，请重试"_s});
        // A failed refresh keeps the page already shown and the next page number.
        QCOMPARE(list->cellsArray().size(), 20);
        QCOMPARE(list->currentPage(), 2);
    }

    // No blank screen when the first page fails: the failure stays with a retry button.
    void aFailedFirstPageStaysOnScreenUntilRetried()
    {
        stack->setReply(u"carList"_s, StandinReply::failure(u"服务器维护中"_s));
        openList();
        QVERIFY(list->cellsArray().isEmpty());
        // With no rows, the paged list turns to Failed and shows its message with a retry button.
        QCOMPARE(list->pagedList()->state(), PagedListView::State::Failed);
        QVERIFY(list->pagedList()->stateLabel()->isVisible());
        QCOMPARE(list->pagedList()->stateLabel()->text(), u"数据请求失败，请重试"_s);
        stack->setReply(u"carList"_s, StandinReply::success(fullPage()));
        // Retry asks for page 1 again, and the label hides once rows come back.
        QTest::mouseClick(list->pagedList()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(sent().size(), 2);
        waitUntilIdle();
        QCOMPARE(sent().last().value(u"pageno"_s), QJsonValue(1));
        QCOMPARE(list->cellsArray().size(), 20);
        QVERIFY(!list->pagedList()->stateLabel()->isVisible());
    }

    // The list goes while a refresh and a load-more are on their way; their answers reach nobody.
    void poppedWhilePagesArePending()
    {
        openList();
        constexpr int delayMs = 300;
        const QJsonObject page{{u"status"_s, u"0"_s}, {u"data"_s, fullPage()}};
        // Every answer is delayed 300 ms, so the load-more and the refresh are both still pending
        // when the list pops.
        stack->setReply(u"carList"_s, StandinReply::json(page, delayMs));
        list->loadMoreFooter()->triggerLoadMore();
        list->refreshHeader()->beginRefreshing();
        // Three requests: the first page, then the load-more and the refresh.
        QTRY_COMPARE(sent().size(), 3);
        stack.nav()->popViewControllerAnimated(false);
        // Waits until the list is deleted, before its delayed answers can arrive.
        QTRY_VERIFY(!list);

        // A new list's first page, as slow, comes after the old list's pages would have.
        list = new VMCarListViewController;
        stack.nav()->pushViewController(list, false);
        QTRY_COMPARE(sent().size(), 4);
        waitUntilIdle();
        QCOMPARE(list->cellsArray().size(), 20);
        // No message and 20 rows: the old list's late answers touched neither.
        QVERIFY(shownMessages().isEmpty());
    }

    void aChangeDuringARefreshIsNotLost()
    {
        stack->setReply(u"carList"_s, StandinReply::json({{u"status"_s, u"0"_s}, {u"data"_s, fullPage()}}, 300));
        list = qobject_cast<VMCarListViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"carListVc"_s));
        stack.nav()->pushViewController(list, false);
        QTRY_COMPARE(sent().size(), 1);
        // Both choices come while the delayed first page is still pending, so neither is sent yet.
        chooseSort(u"价格最低"_s);
        chooseSort(u"价格最高"_s);
        QCOMPARE(sent().size(), 1);
        // One request at a time; the last choice follows the running refresh.
        QTRY_COMPARE(sent().size(), 2);
        waitUntilIdle();
        // Only the last choice, condition 1, is sent; the first choice never goes out.
        QCOMPARE(sent().last().value(u"condition"_s), QJsonValue(1));
        QCOMPARE(sent().size(), 2);
    }

    void aLoadMoreOvertakenByARefreshIsDropped()
    {
        openList();
        QJsonArray stale = fullPage();
        // The load-more answers after 400 ms with a full page, while the refresh set up next
        // answers at once with one row.
        stack->setReply(u"carList"_s, StandinReply::json({{u"status"_s, u"0"_s}, {u"data"_s, stale}}, 400));
        list->loadMoreFooter()->triggerLoadMore();
        QTRY_COMPARE(sent().size(), 2);
        stack->setReply(u"carList"_s, StandinReply::success(QJsonArray{fullPage().first()}));
        // The sort choice starts a refresh while the load-more is still pending.
        chooseSort(u"价格最低"_s);
        waitUntilIdle();
        // Only the refresh's single row is left and the next page is 2, so the late page was not
        // appended.
        QCOMPARE(list->cellsArray().size(), 1);
        QCOMPARE(list->currentPage(), 2);
    }
};

VELMORA_TEST_MAIN(CarListScreenTest)
#include "tst_car_list_screen.moc"
