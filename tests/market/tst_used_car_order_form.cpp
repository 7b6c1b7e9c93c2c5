/*
 * Drives createUsedCarOrderViewController as a user would, inside a PickerStack backed by the
 * in-process server, with the payment clients answering by script. open() builds the form for one
 * Road value through its setters in either order. It then pushes the form and waits until it is
 * idle and has asked for the model's colours. The tests fill the customer fields, press confirm
 * and check the request body per endpoint, the messages, the return to the root and a payment
 * retry on one order. Other tests cover the channel rows, the colour pickers and the entries that
 * open the form.
 */
#include "core/CoreRegistration.h"
#include "core/login/Config.h"
#include "core/payment/paymentChannelCell.h"
#include "core/refdata/TNCarColorModel.h"
#include "market/CarDetailEntries.h"
#include "market/CarListEntries.h"
#include "market/MarketRegistration.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListRow.h"
#include "market/VMCarListViewController.h"
#include "market/VMChoosePersonalWantedCarTypeController.h"
#include "market/VMManagerTypeController.h"
#include "market/createUsedCarOrderViewController.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TextField.h"
#include "standin/StandinServer.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/market/PurchaseOrderTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace PurchaseOrderTestSupport;
using PickerTestSupport::tapRow;

Q_DECLARE_METATYPE(PaymentOutcome)

namespace {

// The demo used car "4" of the stand-in: 宝马 3系 330Li, series level 3.
const QString carId = u"4"_s;

// A list cell for an existing car with a previous-price caption and value; the Car road shows this
// pair as the second price.
std::unique_ptr<VMCarListCell> carRow()
{
    VMCarListRow row;
    row.carId = carId;
    row.carBrand = u"宝马 3系"_s;
    row.carModel = u"2023款 330Li xDrive M运动曜夜套装"_s;
    row.priviousPriceCaption = u"上牌价"_s;
    row.priviousPrice = u"32.5万"_s;
    return std::unique_ptr<VMCarListCell>(VMCarListCell::cellWithRow(row));
}

// A brand, series and model cell without car data; for it the test expects no second price to
// show.
std::unique_ptr<VMCarListCell> intentionRow()
{
    return std::unique_ptr<VMCarListCell>(
        VMCarListCell::cellWithBrandName(u"宝马"_s, u"宝马3系"_s, u"2023款 330Li xDrive M运动曜夜套装"_s));
}

QJsonObject customer(const QJsonObject &extra)
{
    // Expected body of every created order: the ids set by open(), the customer fields the tests
    // fill in, userNumber as mobileNo, and empty colour ids when no colour is chosen. extra adds
    // the per-road keys and overrides any clash.
    QJsonObject order{{u"norModelId"_s, u"27"_s},
                      {u"norSeriesId"_s, u"12"_s},
                      {u"norBrandId"_s, u"4"_s},
                      {u"name"_s, u"王小明"_s},
                      {u"phoneNo"_s, u"13912345678"_s},
                      {u"mobileNo"_s, userNumber},
                      {u"sex"_s, 0},
                      {u"payMentState"_s, 0},
                      {u"carColorId"_s, u""_s},
                      {u"interiorColorId"_s, u""_s},
                      {u"expectPrice"_s, u"20"_s}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        order.insert(it.key(), it.value());
    return order;
}

// Ranges the Car road sends as texts, whatever segments are selected.
const QJsonObject textRanges{{u"minCarAge"_s, u"0"_s}, {u"maxCarAge"_s, u"2"_s}, {u"minMiles"_s, u"0"_s},
                             {u"maxMiles"_s, u"5"_s},  {u"minPrice"_s, u"0"_s},  {u"maxPrice"_s, u"10"_s}};

// Car sets a car id and a level; CarListModel and Intention differ only in the value passed to
// setIsPersonalOrder.
enum class Road { Car, CarListModel, Intention };

} // namespace

// Registered so that Road can serve as a QTest data column.
Q_DECLARE_METATYPE(Road)

// The used-car purchase order form as a user meets it, against the in-process stand-in
// and the payment apps' stand-ins.
class UsedCarOrderFormTest : public QObject
{
    Q_OBJECT

private:
    // Opened and closed around each test by init() and cleanup(), so each test starts on a fresh
    // navigation stack.
    PickerStack stack{ScreenFixture::Server::Standin};
    // A QPointer, so it reads null once the form is destroyed instead of dangling.
    QPointer<createUsedCarOrderViewController> form;

    // Makes the form for `road`, calling its setters in the callers' order or in reverse.
    void open(Road road, bool reversed = false)
    {
        form = new createUsedCarOrderViewController;
        const std::unique_ptr<VMCarListCell> row = road == Road::Car ? carRow() : intentionRow();
        QList<std::function<void()>> setters{
            [&] { form->setIntentCarCell(row.get()); },
            [&] {
                form->setNorBrandId(u"4"_s);
                form->setNorSeriesId(u"12"_s);
                form->setNorModelId(u"27"_s);
            },
            [&] {
                if (road == Road::Car) {
                    form->setCarId(carId);
                    form->setLevel(3);
                } else {
                    form->setIsPersonalOrder(road == Road::Intention);
                }
            },
        };
        if (reversed)
            std::reverse(setters.begin(), setters.end());
        for (const auto &set : setters)
            set();
        stack.nav()->pushViewController(form, false);
        // Waiting for the carColorList request as well as idleness means later request checks find
        // the colour load already sent.
        QTRY_VERIFY(idle(form) && !stack->requests(u"carColorList"_s).isEmpty());
        QVERIFY(tableTakesTaps(form));
    }
    TableView *table() const { return form->tableView(); }
    // True once the form and every screen above the root have been popped, which a successful
    // order does.
    bool onlyRootLeft() const { return stack.nav()->viewControllers() == QList<Screen *>{stack.root()}; }

private slots:
    void initTestCase()
    {
        registerCore();
        registerMarket();
        // Registration runs once for the whole test case; init() then resets the stack, the
        // payment outcome and the login before each test.
        preparePayments();
    }

    void init()
    {
        stack.open();
        // Payments succeed by default; a test that needs a failure scripts it before open().
        scriptPayments(PaymentOutcome::Paid);
        logIn();
    }

    void cleanup() { stack.close(); }

    void roadsAndTheirRequests_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QList<int>>("segments");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QList<int>>("rows");
        // The car's second price and its caption as the form shows them.
        QTest::addColumn<QString>("secondPrice");
        const QJsonObject withCar = [] {
            QJsonObject keys = textRanges;
            keys.insert(u"carId"_s, carId);
            return keys;
        }();
        // The Car road sends the same text ranges for segments {2,2,2} and {0,0,0}. Its table has
        // sections of 1, 4 and 2 rows, and it shows the caption and the previous price.
        QTest::newRow("a car, ranges as texts whatever the segments")
            << Road::Car << false << QList<int>{2, 2, 2} << u"createOldBuyCary"_s << withCar << QList<int>{1, 4, 2}
            << u"上牌价 32.5万"_s;
        QTest::newRow("a car, setters in reverse") << Road::Car << true << QList<int>{0, 0, 0} << u"createOldBuyCary"_s
                                                   << withCar << QList<int>{1, 4, 2} << u"上牌价 32.5万"_s;
        // Without a car the ranges are sent as numbers taken from the segments. The table has
        // sections of 1 and 9 rows, and no second price shows.
        QTest::newRow("car list's model, untouched segments")
            << Road::CarListModel << false << QList<int>{0, 0, 0} << u"createOldBuyCarn"_s
            << QJsonObject{{u"minCarAge"_s, 0}, {u"maxCarAge"_s, 2}, {u"minMiles"_s, 0},
                           {u"maxMiles"_s, 5},  {u"minPrice"_s, 0},  {u"maxPrice"_s, 10}}
            << QList<int>{1, 9} << QString();
        // Segments {1,2,1} give ages 2 to 5, miles 10 to 999 and prices 10 to 20, sent to the
        // personal endpoint.
        QTest::newRow("intention, ranges by segment, setters in reverse")
            << Road::Intention << true << QList<int>{1, 2, 1} << u"createPersonalOldBuyCarn"_s
            << QJsonObject{{u"minCarAge"_s, 2},  {u"maxCarAge"_s, 5}, {u"minMiles"_s, 10},
                           {u"maxMiles"_s, 999}, {u"minPrice"_s, 10}, {u"maxPrice"_s, 20}}
            << QList<int>{1, 9} << QString();
    }

    void roadsAndTheirRequests()
    {
        QFETCH(Road, road);
        QFETCH(bool, reversed);
        QFETCH(QList<int>, segments);
        QFETCH(QString, endpoint);
        QFETCH(QJsonObject, extra);
        QFETCH(QList<int>, rows);
        QFETCH(QString, secondPrice);
        open(road, reversed);
        QCOMPARE(form->title(), u"二手车订单"_s);
        QCOMPARE(form->customerNameField()->placeholderText(), u"客户姓名"_s);
        QCOMPARE(form->customerNumerField()->placeholderText(), u"客户电话号码"_s);
        QCOMPARE(form->finnalPriceField()->placeholderText(), u"期望价格"_s);
        const VMCarListCell *car = form->intentCarCell();
        QStringList shownPrice;
        // Only visible labels count, so an empty expectation means both price labels are hidden.
        for (const QLabel *label : {car->priviousPriceLabel(), car->priviousPrice()}) {
            if (!label->isHidden())
                shownPrice.append(label->text());
        }
        QCOMPARE(shownPrice.join(u' '), secondPrice);
        // The colour request carries the model id that open() set.
        QCOMPARE(stack->requests(u"carColorList"_s).first().json, (QJsonObject{{u"modelId"_s, u"27"_s}}));
        QList<int> shown;
        for (int section = 0; section < table()->numberOfSections(); ++section)
            shown.append(table()->numberOfRowsInSection(section));
        QCOMPARE(shown, rows);
        QCOMPARE(form->confirmButton()->text(), u"确认订单"_s);
        form->ageRangeSeg()->setSelectedSegmentIndex(segments.at(0));
        form->milesRanegSeg()->setSelectedSegmentIndex(segments.at(1));
        form->priceRangeSeg()->setSelectedSegmentIndex(segments.at(2));
        fillCustomer(form, u"王小明"_s, u"13912345678"_s, u"20"_s);
        form->confirmButton()->click();

        // No channel chosen: the order alone, then back to the first screen.
        QTRY_COMPARE(stack.messages(), QStringList{u"创建订单成功"_s});
        QTRY_VERIFY(onlyRootLeft());
        // Exactly one order per confirm, and its body equals customer(extra) key for key.
        QCOMPARE(stack->requests(endpoint).size(), 1);
        QCOMPARE(stack->requests(endpoint).first().json, customer(extra));
        // The payment client received no order.
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
    }

    // The order-management scene's second button opens the used cars on offer for a broker's order.
    void theOrderManagementSceneOpensTheUsedCars()
    {
        // Built from the Main storyboard by the orderManageVc identifier; a failed cast makes the
        // next check fail.
        auto *entry = qobject_cast<VMManagerTypeController *>(
            Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"orderManageVc"_s));
        QVERIFY(entry);
        stack.nav()->pushViewController(entry, false);
        QCOMPARE(entry->usedCarOrderButton()->text(), u"创建二手车经纪订单"_s);
        entry->usedCarOrderButton()->click();
        QTRY_VERIFY(qobject_cast<VMCarListViewController *>(stack.top()));
        QVERIFY(qobject_cast<VMCarListViewController *>(stack.top())->hasPurposeCarModelEntrance());
        QTRY_VERIFY(!stack->requests(u"carList"_s).isEmpty());
        // The car list asks the server for cars of carType 1.
        QCOMPARE(stack->requests(u"carList"_s).constLast().json.value(u"carType"_s), QJsonValue(1));
    }

    void theFieldStillBeingTypedInIsSent()
    {
        open(Road::Car);
        // The phone number entered through fillCustomer is then replaced with setText alone.
        fillCustomer(form, u"王小明"_s, u"13900000000"_s, u"20"_s);
        // Typed, its editing not ended when the button is pressed.
        form->customerNumerField()->setText(u"13912345678"_s);
        form->confirmButton()->click();
        QTRY_VERIFY(onlyRootLeft());
        // The body carries the replacing text, so confirm reads the field's current text.
        QCOMPARE(stack->requests(u"createOldBuyCary"_s).first().json.value(u"phoneNo"_s), QJsonValue(u"13912345678"_s));
    }

    void refusalsInTheServersOrder_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        // The rows follow the check order of name, then phone, then price: only the first failing
        // field's message appears. A name of one space fails like an empty one.
        QTest::newRow("no name") << Road::Car << u""_s << u"13912345678"_s << u""_s << u"请填写购车客户姓名"_s;
        QTest::newRow("name before phone") << Road::Car << u" "_s << u"139"_s << u"abc"_s << u"请填写购车客户姓名"_s;
        QTest::newRow("short phone") << Road::Car << u"王小明"_s << u"139"_s << u"abc"_s << u"联系电话格式不正确"_s;
        QTest::newRow("price") << Road::Car << u"王小明"_s << u"13912345678"_s << u"abc"_s << u"期望价格格式不正确"_s;
        // Without a car, the form shows its own failure text in place of the name refusal.
        QTest::newRow("without a car, the form's own text")
            << Road::CarListModel << u""_s << u"13912345678"_s << u""_s << u"创建订单失败，请稍后再试"_s;
    }

    void refusalsInTheServersOrder()
    {
        QFETCH(Road, road);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        open(road);
        fillCustomer(form, name, phone, price);
        form->confirmButton()->click();
        // Only one message, and the form stays on top.
        QTRY_COMPARE(stack.messages(), QStringList{shown});
        QCOMPARE(stack.top(), static_cast<Screen *>(form.data()));
        // What was typed stays.
        QCOMPARE(form->customerNameField()->text(), name);
    }

    void aFailedDepositIsPaidAgainOnTheSameOrder_data()
    {
        // channelRow picks the payment row in table section 2; each client has its own texts for
        // unpaid and paid.
        QTest::addColumn<int>("channelRow");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<QString>("paid");
        QTest::newRow("Alipay") << 0 << u"订单已创建，订金支付未成功，请重试"_s << u"创建订单成功"_s;
        QTest::newRow("WeChat Pay") << 1 << u"支付未成功，请重试！"_s << u"订单创建成功！"_s;
    }

    void aFailedDepositIsPaidAgainOnTheSameOrder()
    {
        QFETCH(int, channelRow);
        QFETCH(QString, unpaid);
        QFETCH(QString, paid);
        // Failed is scripted before open(), so the first payment attempt fails on either client.
        scriptPayments(PaymentOutcome::Failed);
        open(Road::Car);
        fillCustomer(form, u"王小明"_s, u"13912345678"_s, u"20"_s);
        table()->selectRowAtIndexPath({2, channelRow});
        form->confirmButton()->click();
        QTRY_COMPARE(stack.messages(), QStringList{unpaid});
        QCOMPARE(stack.top(), static_cast<Screen *>(form.data()));

        // The second confirm must pay again without creating again, so createOldBuyCary stays at
        // one request.
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        form->confirmButton()->click();
        QTRY_VERIFY(onlyRootLeft());
        QCOMPARE(stack.messages().last(), paid);
        QCOMPARE(stack->requests(u"createOldBuyCary"_s).size(), 1);
        QStringList paidOrders;
        // The order number of each attempt is read from the AlipayClient's received orders, each
        // for a total fee of 3000.00, or from the prepay requests; both attempts must carry the
        // same number.
        if (channelRow == 0) {
            for (const QString &order : AlipayClient::shared().receivedOrders()) {
                QCOMPARE(orderField(order, u"total_fee"_s), u"3000.00"_s);
                QCOMPARE(orderField(order, u"subject"_s), u"二手车经纪订金"_s);
                paidOrders.append(orderField(order, u"out_trade_no"_s));
            }
        } else {
            for (const StandinRequest &prepay : stack->requests(prepayPath))
                paidOrders.append(prepay.json.value(u"orderNo"_s).toString());
        }
        QCOMPARE(paidOrders.size(), 2);
        QCOMPARE(paidOrders.at(0), paidOrders.at(1));
    }

    void theChannelToggleHidesTheButton()
    {
        open(Road::Car);
        // The channel section starts with two channels. Tapping one collapses the list to that
        // channel, and tapping again expands it.
        QCOMPARE(form->paymentArray().size(), 2);
        table()->selectRowAtIndexPath({2, 1});
        QCOMPARE(form->paymentArray().size(), 1);
        QCOMPARE(form->paymentArray().first()->style(), PaymentChannelStyleWechat);
        QVERIFY(form->confirmButton());
        table()->selectRowAtIndexPath({2, 0});
        QCOMPARE(form->paymentArray().size(), 2);
        // After the list expands back to two channels the confirm button goes away, which is
        // waited for with QTRY.
        QTRY_VERIFY(!form->confirmButton());
        table()->selectRowAtIndexPath({2, 0});
        // Tapping the first row of the expanded list picks the other channel and brings the button
        // back.
        QCOMPARE(form->paymentArray().first()->style(), PaymentChannelStyleAlipay);
        QVERIFY(form->confirmButton());
    }

    void coloursOfTheModel()
    {
        // Two CS colours, one of them without an id, and one NS colour; the form splits them by
        // type into body and interior lists.
        stack->setReply(
            u"carColorList"_s,
            StandinReply::success(QJsonArray{
                QJsonObject{{u"type"_s, u"CS"_s}, {u"name"_s, u"无编号色"_s}, {u"rgb"_s, u"#FFFFFF"_s}},
                QJsonObject{
                    {u"type"_s, u"CS"_s}, {u"id"_s, u"7"_s}, {u"name"_s, u"星光银"_s}, {u"rgb"_s, u"#C0C0C0"_s}},
                QJsonObject{{u"type"_s, u"NS"_s}, {u"id"_s, u"2"_s}, {u"name"_s, u"米色"_s}, {u"rgb"_s, u"#F5F5DC"_s}},
            }));
        open(Road::Intention);
        QCOMPARE(form->carCsColorArray().size(), 2);
        QCOMPARE(form->carNsColorArray().size(), 1);

        // A colour without id answers none: the row stays as it was.
        table()->selectRowAtIndexPath({1, 0});
        QVERIFY(tapRow(stack.table(), u"无编号色"_s));
        QTRY_COMPARE(stack.top(), static_cast<Screen *>(form.data()));
        QCOMPARE(form->carColorLabel()->text(), QString());
        QCOMPARE(form->paraDic().value(u"carColorId"_s), QJsonValue(u""_s));

        // Row 0 of section 1 picks the body colour and row 1 the interior colour; their ids go
        // into paraDic as carColorId and interiorColorId.
        table()->selectRowAtIndexPath({1, 0});
        QVERIFY(tapRow(stack.table(), u"星光银"_s));
        QTRY_COMPARE(stack.top(), static_cast<Screen *>(form.data()));
        table()->selectRowAtIndexPath({1, 1});
        QVERIFY(tapRow(stack.table(), u"米色"_s));
        QTRY_COMPARE(stack.top(), static_cast<Screen *>(form.data()));
        QCOMPARE(form->carColorLabel()->text(), u"星光银"_s);
        QCOMPARE(form->carInnerColorLabel()->text(), u"米色"_s);
        QCOMPARE(form->paraDic().value(u"carColorId"_s), QJsonValue(u"7"_s));
        QCOMPARE(form->paraDic().value(u"interiorColorId"_s), QJsonValue(u"2"_s));
    }

    void theEntriesOpenTheForm()
    {
        // The car detail's "选中该车".
        const std::unique_ptr<VMCarListCell> row = carRow();
        auto *fromDetail = qobject_cast<createUsedCarOrderViewController *>(
            CarDetailEntries::usedCarOrder().make({row.get(), u"4"_s, u"12"_s, u"27"_s, carId, 3}));
        QVERIFY(fromDetail);
        QVERIFY(fromDetail->isExistCar());
        QCOMPARE(fromDetail->level(), 3);
        QCOMPARE(fromDetail->paraDic().value(u"carId"_s), QJsonValue(carId));
        delete fromDetail;

        // The car list's "找不到心仪车型？委托经纪人找车" outside purpose mode: the intention entry, used car.
        QVERIFY(CarListEntries::wantedCarType().open(stack.root()));
        auto *entry = qobject_cast<VMChoosePersonalWantedCarTypeController *>(stack.top());
        QVERIFY(entry);
        QCOMPARE(entry->title(), u"创建意向订单"_s);
        entry->oldCarButton()->click();
        QVERIFY(tapRow(stack.table(), u"宝马"_s));
        QTRY_COMPARE(stack.top()->title(), u"宝马"_s);
        QVERIFY(tapRow(stack.table(), u"宝马3系"_s));
        QTRY_COMPARE(stack.top()->title(), u"宝马3系"_s);
        QVERIFY(tapRow(stack.table(), u"2023款 320Li M运动套装"_s));
        QTRY_VERIFY(qobject_cast<createUsedCarOrderViewController *>(stack.top()));
        auto *opened = qobject_cast<createUsedCarOrderViewController *>(stack.top());
        QVERIFY(opened->isPersonalOrder());
        QVERIFY(!opened->isExistCar());
        QCOMPARE(opened->intentCarCell()->carModel()->text(), u"2023款 320Li M运动套装"_s);
        // norModelId comes from the tapped model, here "25", not the "27" the other tests set.
        QCOMPARE(opened->paraDic().value(u"norModelId"_s), QJsonValue(u"25"_s));
        // Six screens: the root, the entry, three picker screens and the form.
        QCOMPARE(stack.nav()->viewControllers().size(), 6);
    }
};

VELMORA_TEST_MAIN(UsedCarOrderFormTest)
#include "tst_used_car_order_form.moc"
