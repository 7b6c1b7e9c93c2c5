#include "core/CoreRegistration.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/payment/paymentChannelCell.h"
#include "core/refdata/TNCarColorModel.h"
#include "market/ExistCarDetailCell.h"
#include "market/MarketRegistration.h"
#include "market/VMCarListCell.h"
#include "market/VMManagerTypeController.h"
#include "market/createNewCarOrderViewController.h"
#include "platform/base/AlipayClient.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TextField.h"
#include "standin/StandinServer.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/market/PurchaseOrderTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/RetryStateView.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PurchaseOrderTestSupport;
using PickerTestSupport::tapRow;

// Registers PaymentOutcome with Qt's metatype system so that it can be held in a QVariant, which
// Qt requires for custom types.
Q_DECLARE_METATYPE(PaymentOutcome)

namespace {

// A wanted model without stock (宝马 3系 320Li) and one two dealers hold (奔驰 C 260 L, level 3).
struct Model
{
    // The three ids go to the form's setters and into the expected order body; the three names are
    // shown by the form and are also the row texts tapped in the brand, series and model pickers.
    QString brandId, seriesId, modelId, brand, series, name;
};
// Its model id "25" is what the colour and stock requests are checked to carry.
const Model noStock{u"4"_s, u"12"_s, u"25"_s, u"宝马"_s, u"宝马3系"_s, u"2023款 320Li M运动套装"_s};
// Its model id "39" is what the form opened through the order-management pickers must ask stock
// for.
const Model inStock{u"5"_s, u"18"_s, u"39"_s, u"奔驰"_s, u"奔驰C级"_s, u"2023款 C 260 L 皓夜运动版"_s};

// Builds the body a create endpoint must receive for the customer that the tests type in; sex 1
// matches segment index 1 being selected, and both colour ids stay "" unless `extra` overrides
// them. Keys in `extra` overwrite or add, e.g. {carColorId: code} replaces the empty body colour
// and {carId: "6"} adds the stock car.
QJsonObject expectedOrder(const Model &model, const QJsonObject &extra)
{
    QJsonObject order{{u"norModelId"_s, model.modelId},
                      {u"norSeriesId"_s, model.seriesId},
                      {u"norBrandId"_s, model.brandId},
                      {u"name"_s, u"王小明"_s},
                      {u"phoneNo"_s, u"13912345678"_s},
                      {u"mobileNo"_s, userNumber},
                      {u"sex"_s, 1},
                      {u"payMentState"_s, 0},
                      {u"carColorId"_s, u""_s},
                      {u"interiorColorId"_s, u""_s},
                      {u"expectPrice"_s, u"30"_s}};
    // QJsonObject::insert replaces an existing key, so an extra entry always wins over the
    // default.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        order.insert(it.key(), it.value());
    return order;
}

// Builds `count` stock beans numbered from `first`, differing only in merchant name; e.g.
// stockPage(1, 20) gives merchants 1 to 20. All carry carId "6", so an order made from any of them
// carries carId "6".
QJsonArray stockPage(int first, int count)
{
    QJsonArray beans;
    for (int i = first; i < first + count; ++i)
        beans.append(QJsonObject{{u"carId"_s, u"6"_s},
                                 {u"merchantName"_s, u"车商%1"_s.arg(i)},
                                 {u"commission"_s, u"5000"_s},
                                 {u"minPrice"_s, 12.5},
                                 {u"carColorId"_s, u"3"_s},
                                 {u"carColorname"_s, u"珍珠白"_s}});
    return beans;
}

} // namespace

// The new-car purchase order form as a user meets it: pushed by its entries over the
// pickers, against the in-process stand-in and the payment apps' stand-ins.
class NewCarOrderFormTest : public QObject
{
    Q_OBJECT

private:
    PickerStack stack{ScreenFixture::Server::Standin};
    // QPointer nulls itself if the form is destroyed, so the `form &&` check in `open` never
    // touches a dead form.
    QPointer<createNewCarOrderViewController> form;

    // Pushes a form for `model`, its setters called in the order the entries use, and waits for its answers.
    bool open(const Model &model, bool personal)
    {
        form = new createNewCarOrderViewController;
        form->setNorBrandId(model.brandId);
        form->setNorSeriesId(model.seriesId);
        form->setNorModelId(model.modelId);
        form->setNorBrandName(model.brand);
        form->setNorSeriesName(model.series);
        form->setNorModelName(model.name);
        form->setIsPersonalOrder(personal);
        // Pushed without animation so that it is the top screen at once.
        stack.nav()->pushViewController(form, false);
        return QTest::qWaitFor([this] { return form && idle(form) && !stack->requests(u"checkCarState"_s).isEmpty(); },
                               5000);
    }
    TableView *table() const { return form->tableView(); }
    // Gives the table's shape, e.g. {1, 6} for the no-stock layout, {2} for a two-car stock list,
    // {1, 4, 2} once a car is chosen.
    QList<int> rowsPerSection() const
    {
        QList<int> rows;
        for (int section = 0; section < table()->numberOfSections(); ++section)
            rows.append(table()->numberOfRowsInSection(section));
        return rows;
    }
    // Holds once the form has popped itself after a finished order and only the root screen
    // remains.
    bool onlyRootLeft() const { return stack.nav()->viewControllers() == QList<Screen *>{stack.root()}; }
    // Chooses the first stock car and a channel, the customer filled in as "女士".
    void chooseStockCarAndChannel(int channelRow)
    {
        // Taps must be accepted before a row is selected, or the selection below would be lost.
        QVERIFY(tableTakesTaps(form));
        // Choosing the first stock row turns the list into the car, customer and channel sections.
        table()->selectRowAtIndexPath({0, 0});
        QCOMPARE(form->stock(), createNewCarOrderViewController::Stock::Chosen);
        fillCustomer(form, u"王小明"_s, u"13912345678"_s, u"30"_s);
        // Index 1 is what gives "sex": 1 in the expected body.
        form->sexSeg()->setSelectedSegmentIndex(1);
        // Section 2 holds the channels: row 0 goes through AlipayClient, row 1 through the prepay
        // request.
        table()->selectRowAtIndexPath({2, channelRow});
        // The button only exists once a channel is chosen.
        QVERIFY(form->confirmButton());
    }

private slots:
    void initTestCase()
    {
        registerCore();
        registerMarket();
        preparePayments();
    }

    // Tests that need a failing payment re-script it after this.
    void init()
    {
        stack.open();
        scriptPayments(PaymentOutcome::Paid);
        logIn();
    }

    void cleanup() { stack.close(); }

    // The two rows differ in title, in whether the footer notice shows, and in which create
    // endpoint receives the order.
    void intentionAndNoStockOrders_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("intention") << true << u"新车意向订单"_s << false << u"createPersonalNewBuyCarn"_s;
        QTest::newRow("brokerage, no stock") << false << u"新车经纪订单"_s << true << u"createNewBuyCarn"_s;
    }

    void intentionAndNoStockOrders()
    {
        QFETCH(bool, personal);
        QFETCH(QString, title);
        QFETCH(bool, notice);
        QFETCH(QString, endpoint);
        QVERIFY(open(noStock, personal));
        QCOMPARE(form->title(), title);
        // Colours are asked by model id alone, stock by model id with page 1 of 20.
        QCOMPARE(stack->requests(u"carColorList"_s).value(0).json, (QJsonObject{{u"modelId"_s, u"25"_s}}));
        QCOMPARE(stack->requests(u"checkCarState"_s).value(0).json,
                 (QJsonObject{{u"modelId"_s, u"25"_s}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}}));
        // A model-only layout: the model row, then six rows whose first is the body colour row
        // tapped below.
        QCOMPARE(rowsPerSection(), (QList<int>{1, 6}));
        auto *modelRow = qobject_cast<VMCarListCell *>(cellAt(table(), {0, 0}));
        QVERIFY(modelRow);
        QCOMPARE(modelRow->carModel()->text(), noStock.name);
        QCOMPARE(form->confirmButton()->text(), u"点击预订"_s);
        // The loop keeps the footer's last QLabel as the notice.
        const QLabel *noticeLabel = nullptr;
        for (const QLabel *label : form->tableView()->tableFooterView()->findChildren<QLabel *>())
            noticeLabel = label;
        QVERIFY(noticeLabel);
        // Visibility is taken relative to the footer, so the check does not depend on the window
        // being shown.
        QCOMPARE(noticeLabel->isVisibleTo(form->tableView()->tableFooterView()), notice);
        if (notice)
            QCOMPARE(noticeLabel->text(), u"该车型暂无现货，需要预订"_s);

        // The body colour from the model's colours, the customer, "女士".
        QTRY_VERIFY(!form->carCsColorArray().isEmpty());
        // Tapping the colour row pushes the colour picker; its rows are the names in
        // carCsColorArray.
        table()->selectRowAtIndexPath({1, 0});
        const QString colour = form->carCsColorArray().first()->name;
        const QString colourCode = form->carCsColorArray().first()->code;
        QVERIFY(tapRow(stack.table(), colour));
        // Picking a colour pops the picker, leaving the form on top again.
        QTRY_COMPARE(stack.top(), static_cast<Screen *>(form.data()));
        QCOMPARE(form->carColorLabel()->text(), colour);
        fillCustomer(form, u"王小明"_s, u"13912345678"_s, u"30"_s);
        form->sexSeg()->setSelectedSegmentIndex(1);
        form->confirmButton()->click();

        // Exactly one message, so no refusal or failure preceded the success.
        QTRY_COMPARE(stack.messages(), QStringList{u"创建订单成功"_s});
        QTRY_VERIFY(onlyRootLeft());
        QCOMPARE(stack->requests(endpoint).size(), 1);
        // Only the body colour is overridden with the first colour's code; the interior colour
        // stays "".
        QCOMPARE(stack->requests(endpoint).first().json, expectedOrder(noStock, {{u"carColorId"_s, colourCode}}));
        // Neither of these orders starts a deposit, so nothing reaches AlipayClient.
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
    }

    void stockRowsAndTheChannelToggle()
    {
        QVERIFY(open(inStock, false));
        QCOMPARE(form->title(), u"新车经纪订单"_s);
        // With stock held, the form opens in its listing state, not the model-only layout.
        QCOMPARE(form->stock(), createNewCarOrderViewController::Stock::Listed);
        QCOMPARE(rowsPerSection(), (QList<int>{2}));
        // There is no confirm button before a car is chosen.
        QVERIFY(!form->confirmButton());
        // Pull-to-refresh and load-more exist only while the stock is listed; choosing a car
        // removes the header.
        QVERIFY(form->refreshHeader() && form->loadMoreFooter());
        auto *stockRow = qobject_cast<ExistCarDetailCell *>(cellAt(table(), {0, 0}));
        QVERIFY(stockRow);
        QCOMPARE(stockRow->storeNameLabel()->text(), u"睢宁恒通汽车销售服务有限公司"_s);
        QCOMPARE(stockRow->feeLabel()->text(), u"2000元"_s);
        QCOMPARE(stockRow->priceInfoLabel()->text(), u"优惠价 31.43"_s);
        // A listed stock row is 80 high; the chosen car's row grows to 244.
        QCOMPARE(table()->rectForRowAtIndexPath({0, 0}).height(), 80);

        // Choosing a car: the car, four customer rows and both channels; no button until a channel is chosen.
        table()->selectRowAtIndexPath({0, 0});
        // The chosen car alone, four customer rows and both channels.
        QCOMPARE(rowsPerSection(), (QList<int>{1, 4, 2}));
        QCOMPARE(table()->rectForRowAtIndexPath({0, 0}).height(), 244);
        QVERIFY(!form->refreshHeader());
        QVERIFY(!form->confirmButton());
        // With both channels shown, the first entry is the AlipayClient style.
        QCOMPARE(form->paymentArray().first()->style(), PaymentChannelStyleAlipay);

        table()->selectRowAtIndexPath({2, 0});
        // Choosing a channel collapses section 2 to the chosen channel alone.
        QCOMPARE(rowsPerSection(), (QList<int>{1, 4, 1}));
        QCOMPARE(form->paymentArray().first()->style(), PaymentChannelStyleAlipay);
        QVERIFY(form->paymentArray().first()->paymentSelected());
        QCOMPARE(form->confirmButton()->text(), u"创建订单"_s);
        // The chosen channel tapped again gives both back, unchosen, and takes the button away.
        table()->selectRowAtIndexPath({2, 0});
        // Both channels are back and none is selected.
        QCOMPARE(rowsPerSection(), (QList<int>{1, 4, 2}));
        QVERIFY(!form->paymentArray().first()->paymentSelected());
        // QTRY because the button is taken away asynchronously.
        QTRY_VERIFY(!form->confirmButton());
        table()->selectRowAtIndexPath({2, 1});
        // Choosing row 1 puts the WeChat-style channel first in paymentArray: the chosen channel
        // leads the array.
        QCOMPARE(form->paymentArray().first()->style(), PaymentChannelStyleWechat);
        QVERIFY(form->confirmButton());

        // The chosen car tapped: back to the stock list.
        table()->selectRowAtIndexPath({0, 0});
        // Deselecting the car restores the single stock section.
        QCOMPARE(rowsPerSection(), (QList<int>{2}));
        QVERIFY(form->refreshHeader());
        QTRY_VERIFY(!form->confirmButton());
    }

    void stockPaging()
    {
        // A full first page of 20 beans, so the form offers more.
        stack->setReply(u"checkCarState"_s,
                        StandinReply::success(QJsonObject{{u"guidPrice"_s, 34.44},
                                                          {u"series_level_id"_s, 3},
                                                          {u"checkCarBeans"_s, stockPage(1, 20)}}));
        QVERIFY(open(inStock, false));
        QCOMPARE(form->unSelectedExistCarsCellArray().size(), 20);
        // currentPage holds the next page to ask: 2 after page 1.
        QCOMPARE(form->currentPage(), 2);
        // Reads pageno from the latest stock request.
        const auto pageAsked = [this] { return stack->requests(u"checkCarState"_s).last().json.value(u"pageno"_s); };

        form->loadMoreFooter()->triggerLoadMore();
        QTRY_VERIFY(!form->loadMoreFooter()->isRefreshing());
        QCOMPARE(pageAsked(), QJsonValue(2));
        // Page 2 is appended: 20 + 20 = 40 rows, and the next page to ask is 3.
        QCOMPARE(form->unSelectedExistCarsCellArray().size(), 40);
        QCOMPARE(form->currentPage(), 3);

        // A failed page keeps the rows and the counter.
        stack->setReply(u"checkCarState"_s, StandinReply::failure(u"系统繁忙"_s));
        form->loadMoreFooter()->triggerLoadMore();
        // A refused page shows the generic retry message, not the server's reason.
        QTRY_COMPARE(stack.messages(), QStringList{u"数据请求失败，请重试"_s});
        QTRY_VERIFY(!form->loadMoreFooter()->isRefreshing());
        // The rows stay at 40 and the counter at 3, so the next load-more asks page 3 again.
        QCOMPARE(form->unSelectedExistCarsCellArray().size(), 40);
        QCOMPARE(form->currentPage(), 3);

        // A pull asks page 1 again and replaces the list.
        stack->setReply(u"checkCarState"_s,
                        StandinReply::success(QJsonObject{{u"checkCarBeans"_s, stockPage(100, 3)}}));
        // Starting the refresh directly, as a pull would.
        form->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(!form->refreshHeader()->isRefreshing());
        QCOMPARE(pageAsked(), QJsonValue(1));
        // The three new beans replace all 40 rows and the counter resets to 2.
        QCOMPARE(form->unSelectedExistCarsCellArray().size(), 3);
        QCOMPARE(form->currentPage(), 2);
        QCOMPARE(table()->numberOfRowsInSection(0), 3);
    }

    // Each channel row comes with the message its own success path shows; the two messages differ.
    void depositOfAStockCar_data()
    {
        QTest::addColumn<int>("channelRow");
        QTest::addColumn<QString>("paid");
        QTest::newRow("Alipay") << 0 << u"创建订单成功"_s;
        QTest::newRow("WeChat Pay") << 1 << u"订单创建成功！"_s;
    }

    void depositOfAStockCar()
    {
        QFETCH(int, channelRow);
        QFETCH(QString, paid);
        QVERIFY(open(inStock, false));
        chooseStockCarAndChannel(channelRow);
        form->confirmButton()->click();
        QTRY_COMPARE(stack.messages(), QStringList{paid});
        QTRY_VERIFY(onlyRootLeft());

        // Stock car orders go to createNewBuyCary; model-only orders went to createNewBuyCarn or
        // createPersonalNewBuyCarn.
        const QList<StandinRequest> orders = stack->requests(u"createNewBuyCary"_s);
        QCOMPARE(orders.size(), 1);
        // The chosen bean's carId is added to the body.
        QCOMPARE(orders.first().json, expectedOrder(inStock, {{u"carId"_s, u"6"_s}}));
        if (channelRow == 0) {
            const QString order = AlipayClient::shared().receivedOrders().value(0);
            // The deposit for this car is 3000.00 on both channels.
            QCOMPARE(orderField(order, u"total_fee"_s), u"3000.00"_s);
            QCOMPARE(orderField(order, u"subject"_s), u"新车经纪订单订金"_s);
            QCOMPARE(orderField(order, u"body"_s), u"2|0"_s);
        } else {
            const QJsonObject prepay = stack->requests(prepayPath).value(0).json;
            QCOMPARE(prepay.value(u"payMoney"_s), QJsonValue(u"3000.00"_s));
            QCOMPARE(prepay.value(u"payType"_s), QJsonValue(2));
            QCOMPARE(prepay.value(u"goldNum"_s), QJsonValue(0));
        }
    }

    void aFailedDepositIsPaidAgainOnTheSameOrder()
    {
        scriptPayments(PaymentOutcome::Failed);
        QVERIFY(open(inStock, false));
        chooseStockCarAndChannel(0);
        form->confirmButton()->click();
        // The order is created but the deposit fails; the form stays on top with the button still
        // there.
        QTRY_COMPARE(stack.messages(), QStringList{u"订单已创建，订金支付未成功，请重试"_s});
        QCOMPARE(stack.top(), static_cast<Screen *>(form.data()));
        // The created order's id is kept for the next attempt.
        QVERIFY(!form->unpaidOrderId().isEmpty());

        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        form->confirmButton()->click();
        QTRY_VERIFY(onlyRootLeft());
        QCOMPARE(stack.messages().last(), u"创建订单成功"_s);
        // The second tap pays again without creating another order.
        QCOMPARE(stack->requests(u"createNewBuyCary"_s).size(), 1);
        const QStringList payments = AlipayClient::shared().receivedOrders();
        QCOMPARE(payments.size(), 2);
        // Both payment attempts carry the same out_trade_no, so the retry pays the same order.
        QCOMPARE(orderField(payments.at(1), u"out_trade_no"_s), orderField(payments.at(0), u"out_trade_no"_s));
    }

    void aDepositWithoutSeriesLevelIsNotStarted()
    {
        // A stock answer without series_level_id, with one bean.
        stack->setReply(
            u"checkCarState"_s,
            StandinReply::success(QJsonObject{{u"guidPrice"_s, 34.44}, {u"checkCarBeans"_s, stockPage(1, 1)}}));
        // Creation succeeds with an order id, so only the missing level can hold back the deposit.
        stack->setReply(u"createNewBuyCary"_s, StandinReply::success(QJsonObject{{u"orderId"_s, u"XC1"_s}}));
        QVERIFY(open(inStock, false));
        chooseStockCarAndChannel(0);
        form->confirmButton()->click();
        QTRY_VERIFY(onlyRootLeft());
        // The order is made and the message defers the deposit; no payment is started.
        QCOMPARE(stack.messages(), QStringList{u"创建订单成功，订金请稍后在订单中支付"_s});
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
    }

    void refusalsAndNoLogin()
    {
        QVERIFY(open(noStock, true));
        // Name and expected price left empty.
        fillCustomer(form, u""_s, u"13912345678"_s, u""_s);
        form->confirmButton()->click();
        // The missing name is refused with a message and the form stays.
        QTRY_COMPARE(stack.messages(), QStringList{u"请填写购车客户姓名"_s});
        QCOMPARE(stack.top(), static_cast<Screen *>(form.data()));

        // With the user logged out, the next tap brings up the login screen instead of an order
        // result.
        Config::saveUserLoinState(false);
        form->confirmButton()->click();
        QTRY_VERIFY(qobject_cast<loginViewController *>(stack.top()));
        QCOMPARE(stack->requests(u"createPersonalNewBuyCarn"_s).size(), 1);
    }

    // `coloursFailed` decides whether the colour request gets the same failed reply or a good one;
    // `said` is the shown reason, falling back to the generic message for an empty info or a 503.
    void aFailedFirstStockAnswerOffersARetry_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("coloursFailed");
        QTest::newRow("refused") << StandinReply::failure(u"系统繁忙"_s) << u"系统繁忙"_s << true;
        QTest::newRow("refused without a reason")
            << StandinReply::json({{u"status"_s, u"1"_s}, {u"info"_s, u""_s}}) << u"数据请求失败，请重试"_s << true;
        QTest::newRow("server down") << StandinReply::raw("", "text/plain", 503) << u"数据请求失败，请重试"_s << true;
        QTest::newRow("only the stock refused") << StandinReply::failure(u"系统繁忙"_s) << u"系统繁忙"_s << false;
    }

    // A brokerage form whose first stock answer failed has nothing to show but why, and
    // "点击重试", which runs the whole first load again: the colours as well as the stock,
    // without listing a colour twice. An intention order's form is there anyway.
    void aFailedFirstStockAnswerOffersARetry()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, said);
        QFETCH(bool, coloursFailed);
        // One colour of type CS and one of type NS; after the retry each array must hold exactly
        // one.
        const StandinReply colours = StandinReply::success(QJsonArray{
            QJsonObject{{u"type"_s, u"CS"_s}, {u"id"_s, 1}, {u"name"_s, u"极地白"_s}, {u"rgb"_s, u"FFFFFF"_s}},
            QJsonObject{{u"type"_s, u"NS"_s}, {u"id"_s, 2}, {u"name"_s, u"黑色"_s}, {u"rgb"_s, u"000000"_s}}});
        stack->setReply(u"checkCarState"_s, reply);
        stack->setReply(u"carColorList"_s, coloursFailed ? reply : colours);
        QVERIFY(open(inStock, false));
        // Waiting on the colour request lets both first answers arrive before the retry view is
        // checked.
        QTRY_COMPARE(stack->requests(u"carColorList"_s).size(), 1);
        QCOMPARE(stack.messages(), QStringList{said});
        // No sections at all while the retry view shows.
        QCOMPARE(table()->numberOfSections(), 0);
        QVERIFY(form->retryView()->isVisible());
        QCOMPARE(form->retryView()->messageLabel()->text(), said);
        QVERIFY(form->retryView()->retryButton()->isVisible());

        stack->setReply(u"checkCarState"_s,
                        StandinReply::success(QJsonObject{{u"guidPrice"_s, 34.44},
                                                          {u"series_level_id"_s, 3},
                                                          {u"checkCarBeans"_s, stockPage(1, 2)}}));
        stack->setReply(u"carColorList"_s, colours);
        // A real mouse click on the retry button.
        QTest::mouseClick(form->retryView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(form->stock(), createNewCarOrderViewController::Stock::Listed);
        // Exactly one more stock request.
        QCOMPARE(stack->requests(u"checkCarState"_s).size(), 2);
        // The colours are asked again even in the row where they had succeeded first.
        QTRY_COMPARE(stack->requests(u"carColorList"_s).size(), 2);
        QTRY_VERIFY(idle(form));
        // One body colour and one interior colour, so the retry did not append a second copy.
        QCOMPARE(form->carCsColorArray().size(), 1);
        QCOMPARE(form->carNsColorArray().size(), 1);
        QCOMPARE(form->carCsColorArray().constFirst()->name, u"极地白"_s);
        QVERIFY(!form->retryView()->isVisible());
        QCOMPARE(rowsPerSection(), (QList<int>{2}));

        // Stock fails again, but a personal form still shows its model-only layout.
        stack->setReply(u"checkCarState"_s, reply);
        // A second form is pushed over the first; `form` now points to it.
        QVERIFY(open(noStock, true));
        QVERIFY(!form->retryView()->isVisible());
        QCOMPARE(rowsPerSection(), (QList<int>{1, 6}));
    }

    void theOrderManagementSceneOpensABrokerageForm()
    {
        // The entry screen comes from the "Main" storyboard by its identifier.
        auto *entry = qobject_cast<VMManagerTypeController *>(
            Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"orderManageVc"_s));
        QVERIFY(entry);
        stack.nav()->pushViewController(entry, false);
        entry->newCarOrderButton()->click();
        // The new-order button pushes the brand picker; each tap pushes the next picker titled
        // with the name tapped.
        QVERIFY(tapRow(stack.table(), inStock.brand));
        QTRY_COMPARE(stack.top()->title(), inStock.brand);
        QVERIFY(tapRow(stack.table(), inStock.series));
        QTRY_COMPARE(stack.top()->title(), inStock.series);
        QVERIFY(tapRow(stack.table(), inStock.name));
        QTRY_VERIFY(qobject_cast<createNewCarOrderViewController *>(stack.top()));
        auto *opened = qobject_cast<createNewCarOrderViewController *>(stack.top());
        QCOMPARE(opened->title(), u"新车经纪订单"_s);
        // The form lies over the entry and its three pickers.
        QCOMPARE(stack.nav()->viewControllers().size(), 6);
        QTRY_COMPARE(opened->stock(), createNewCarOrderViewController::Stock::Listed);
        // The form asked stock for the id of the model picked by name.
        QCOMPARE(stack->requests(u"checkCarState"_s).value(0).json.value(u"modelId"_s), QJsonValue(u"39"_s));
    }
};

VELMORA_TEST_MAIN(NewCarOrderFormTest)
#include "tst_new_car_order_form.moc"
