#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/app/HomeEntries.h"
#include "core/lists/CarRow.h"
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/payment/RJPaymentManager.h"
#include "market/CarDetailEntries.h"
#include "market/MarketRegistration.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListViewController.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/PushService.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/Carousel.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/ReturnKeyGate.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"
#include "standin/DemoRecords.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/endpoints/PurchaseOrders.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/CICarImagesCell.h"
#include "ui/LYPhoto.h"
#include "ui/LYPhotoBrowser.h"
#include "ui/LYZoomingImageView.h"
#include "ui/RetryStateView.h"
#include "ui/VMTextField.h"
#include "ui/carConfigretionSpotCell.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <optional>

using namespace Qt::StringLiterals;

// Registered with the meta-type system so both types can serve as data-table columns and QFETCH
// targets.
Q_DECLARE_METATYPE(PaymentOutcome)
Q_DECLARE_METATYPE(StandinReply)

namespace {

const QString userNumber = u"13800138000"_s;
const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
// A demo car of the stand-in: 宝马 3系 of series level 3, whose dealer is 0516-88232088.
const QString demoCarId = u"4"_s;
// The user's deposit on this car is paid (an order in state 30 in the stand-in's demo).
const QString paidCarId = u"12"_s;
// A car the user has not booked in the stand-in's demo.
const QString unbookedCarId = u"7"_s;

// A carInfo payload with every key the detail reads, each of the kind it expects. Data rows copy
// it and change single keys. series_level_id 3 is what makes a deposit possible. Each of the two
// photos carries a thumbnail and an HD url; the carousel keeps the carImage urls.
QJsonObject fullUsedCar()
{
    return {
        {u"carDetails"_s,
         QJsonObject{{u"brandName"_s, u"宝马"_s},
                     {u"seriesName"_s, u"宝马3系"_s},
                     {u"modelName"_s, u"2023款 330Li"_s},
                     {u"licenceTime"_s, u"2023-11"_s},
                     {u"drivingRange"_s, 3.4},
                     {u"price"_s, 23.8}}},
        {u"cityId"_s, u"11067"_s},
        {u"carColorname"_s, u"香槟色"_s},
        {u"carType"_s, 1},
        {u"fixedPrice"_s, u"36.52"_s},
        {u"bargainState"_s, 1},
        {u"name"_s, u"李先生"_s},
        {u"merchantName"_s, u"鑫源二手车"_s},
        {u"phone"_s, u"0516-88232088"_s},
        {u"merchantAddress"_s, u"睢宁县天虹大道158号"_s},
        {u"configureIds"_s, u"100000001"_s},
        {u"carContect"_s, u"车况精品，手续齐全。"_s},
        {u"carPicList"_s,
         QJsonArray{QJsonObject{{u"carbreviaryImage"_s, u"http://127.0.0.1:1/t1.png"_s},
                                {u"carImage"_s, u"http://127.0.0.1:1/h1.png"_s}},
                    QJsonObject{{u"carbreviaryImage"_s, u"http://127.0.0.1:1/t2.png"_s},
                                {u"carImage"_s, u"http://127.0.0.1:1/h2.png"_s}}}},
        {u"collectState"_s, 1},
        {u"series_level_id"_s, 3},
        {u"norBrandId"_s, u"4"_s},
        {u"norSeriesId"_s, u"12"_s},
        {u"norModelId"_s, u"27"_s},
    };
}

// The thirteen fact titles in row order. Only the eighth and ninth, the price and bargain rows,
// differ between cars, so callers pass those two in.
QStringList titlesWith(const QString &priceTitle, const QString &bargainTitle)
{
    return {u"品牌"_s,  u"系列"_s,    u"年款"_s,   u"上牌时间"_s, u"所在城市"_s, u"行驶里程"_s, u"车辆颜色"_s,
            priceTitle, bargainTitle, u"联系人"_s, u"车商名称"_s, u"车商电话"_s, u"车商地址"_s};
}

// The same parser as the purchase-order support's. With key `out_trade_no`, it returns the quoted
// value that follows `out_trade_no=`, or an empty string when the key is absent.
QString orderField(const QString &orderString, const QString &key)
{
    const QRegularExpression field(u"(?:^|&)%1=\"([^\"]*)\""_s.arg(key));
    return field.match(orderString).captured(1);
}

} // namespace

// The car detail as the user meets it: pushed on a real navigation stack, against the
// in-process stand-in server and the payment apps' stand-ins.
class CarDetailTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    // Set as the application's delegate in initTestCase and again in init. As a member it lives as
    // long as the test object.
    AppDelegate appDelegate;

    NavigationController *nav() const { return screen.nav(); }
    // Becomes null once the pushed detail is destroyed, which the popping cases wait for with
    // QTRY_VERIFY(!detail).
    QPointer<VMCarDetailViewController> detail;

    // Cases that skip this run signed out, and the star, the booking and the deposit then push the
    // login screen first.
    void logIn()
    {
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(true);
    }

    // Pushes the detail of `carId`, set up by `prepare` before the push.
    void push(const QString &carId, const std::function<void(VMCarDetailViewController *)> &prepare = {})
    {
        // `prepare` runs before the push, so an order id, order state or display type is already
        // in place when the screen first appears and asks for its car.
        detail = new VMCarDetailViewController;
        detail->setCarId(carId);
        if (prepare)
            prepare(detail);
        nav()->pushViewController(detail, false);
    }

    // Pushes the detail and waits for its car.
    bool open(const QString &carId, const std::function<void(VMCarDetailViewController *)> &prepare = {})
    {
        push(carId, prepare);
        // Returns false if dataDic holds no value within 5000 ms. A failed carInfo never fills it,
        // so the failure cases use push and wait on the request instead. The null check covers a
        // detail destroyed by a pop.
        return QTest::qWaitFor([this] { return detail && detail->dataDic().has_value(); }, 5000);
    }

    QStringList messages() const { return screen.messages(); }
    // Null when nothing is presented or when the presented screen is not an AlertController.
    AlertController *alert() const { return qobject_cast<AlertController *>(detail->presentedViewController()); }
    QPushButton *footerButton(const QString &title) const
    {
        const QList<QPushButton *> buttons = detail->footerButtons();
        const auto found = std::find_if(buttons.cbegin(), buttons.cend(),
                                        [&title](const QPushButton *button) { return button->text() == title; });
        // nullptr when no footer button has that title; for example, the booking footer has no
        // "选中该车".
        return found == buttons.cend() ? nullptr : *found;
    }
    // The star is triggered as an action rather than clicked, so it fires even when the button is
    // outside the visible area.
    void tapFavourite() const { detail->collectionButton()->trigger(); }
    // The user's bookings of the car that the stand-in holds.
    int bookingsOf(const QString &carId) const
    {
        // Only appointment records whose mobileNo is the test user's are read, and of those only
        // the ones for `carId` are counted.
        const QList<QJsonObject> bookings =
            screen->state().records().rowsWhere(OrderKinds::appointment, u"mobileNo"_s, userNumber);
        return int(std::count_if(bookings.cbegin(), bookings.cend(), [&carId](const QJsonObject &order) {
            return order.value(u"carId"_s).toString() == carId;
        }));
    }
    // True once every screen pushed in the case has been popped and the stack holds the root
    // alone.
    bool onlyRootLeft() const { return nav()->viewControllers() == QList<Screen *>{screen.root()}; }

    // Types the contact into the open alert and presses `button`.
    void answerContact(const QString &name, int sex, const QString &phoneNo, const QString &button)
    {
        AlertController *contact = alert();
        QVERIFY(contact);
        // The alert must have exactly two fields, the name first and the phone second. The sex
        // choice is a SegmentedControl inside the name field, clicked by index, so `sex` 1 picks
        // the second segment.
        QCOMPARE(contact->textFields().size(), 2);
        contact->textFields().at(0)->setText(name);
        auto *sexes = contact->textFields().at(0)->findChild<SegmentedControl *>();
        QVERIFY(sexes);
        QTest::mouseClick(sexes->segmentButton(sex), Qt::LeftButton);
        contact->textFields().at(1)->setText(phoneNo);
        // tapButton returns false when the alert has no button with that title.
        QVERIFY(contact->tapButton(button));
    }

private slots:
    // Runs once, before any case. registerCore and registerMarket must come before any screen is
    // made.
    void initTestCase()
    {
        registerCore();
        registerMarket();
        QVERIFY(PaymentTestSettings::writeMerchantKey());
        PaymentTestSettings::write(u"merchant.pem"_s);
        Application::sharedApplication()->setDelegate(&appDelegate);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
    }

    void init()
    {
        // Every case gets a fresh window and stack. The WeChat app and the delegate are set again
        // so that nothing a previous case changed carries over.
        screen.open();
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        Application::sharedApplication()->setDelegate(&appDelegate);
        // Clears the choose-car hook. The hooks set by the choose-car cases capture their locals
        // by reference, and a later case must never call them.
        CarDetailEntries::usedCarOrder().set({});
    }

    // Runs after every case, failed ones included, so a case's screens never reach the next case.
    void cleanup() { screen.close(); }

    void carInfoFillsEveryField_data()
    {
        // `values` are the texts of the thirteen fact rows, `flags` is what the highlights cell
        // holds, `photos` are the HD urls, and `tag` is the collection button's tag.
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("tag");

        // cityId 11067 is shown as a county name. Numbers get a unit: drivingRange 3.4 becomes
        // "3.4 万公里", price 23.8 becomes "23.8 万", and the string "36.52" becomes "36.52 万".
        // collectState 1 marks the car as collected.
        QTest::newRow("used car, every key")
            << fullUsedCar() << titlesWith(u"上牌价"_s, u"可议价"_s)
            << QStringList{u"宝马"_s,
                           u"宝马3系"_s,
                           u"2023款 330Li"_s,
                           u"2023-11"_s,
                           u"睢宁县"_s,
                           u"3.4 万公里"_s,
                           u"香槟色"_s,
                           u"23.8 万"_s,
                           u"36.52 万"_s,
                           u"李先生"_s,
                           u"鑫源二手车"_s,
                           u"0516-88232088"_s,
                           u"睢宁县天虹大道158号"_s}
            << u"100000001"_s << QStringList{u"http://127.0.0.1:1/h1.png"_s, u"http://127.0.0.1:1/h2.png"_s}
            << u"车况精品，手续齐全。"_s << int(VMCarDetailViewController::CollectTagCollected);

        // carType and bargainState both drop to 0, and the two changeable titles switch to the
        // other pair.
        QJsonObject newCar = fullUsedCar();
        newCar.insert(u"carType"_s, 0);
        newCar.insert(u"fixedPrice"_s, u""_s);
        newCar.insert(u"bargainState"_s, 0);
        newCar.insert(u"collectState"_s, 0);
        newCar.insert(u"cityId"_s, u"99999999"_s);
        // configureIds "11" is shown as "110000000", padded on the right to nine characters.
        newCar.insert(u"configureIds"_s, u"11"_s);
        newCar.insert(u"carPicList"_s, QJsonArray());
        // Numbers given as strings still show with their unit ("0" gives "0 万公里"), while an empty
        // licenceTime and an unknown cityId show nothing.
        newCar.insert(u"carDetails"_s,
                      QJsonObject{{u"brandName"_s, u"本田"_s},
                                  {u"seriesName"_s, u"雅阁"_s},
                                  {u"modelName"_s, u"2023款"_s},
                                  {u"licenceTime"_s, u""_s},
                                  {u"drivingRange"_s, u"0"_s},
                                  {u"price"_s, u"21.71"_s}});
        // An empty fixedPrice shows "--- 万". With no photos, the carousel gets no urls.
        QTest::newRow("new car, no dealer's price, unknown city, no photos")
            << newCar << titlesWith(u"指导价"_s, u"一口价"_s) << QStringList{u"本田"_s,
                                                                             u"雅阁"_s,
                                                                             u"2023款"_s,
                                                                             QString(),
                                                                             QString(),
                                                                             u"0 万公里"_s,
                                                                             u"香槟色"_s,
                                                                             u"21.71 万"_s,
                                                                             u"--- 万"_s,
                                                                             u"李先生"_s,
                                                                             u"鑫源二手车"_s,
                                                                             u"0516-88232088"_s,
                                                                             u"睢宁县天虹大道158号"_s}
            << u"110000000"_s << QStringList() << u"车况精品，手续齐全。"_s
            << int(VMCarDetailViewController::CollectTagNotCollected);

        // With no keys at all, every value is empty and the flags are nine zeros. The titles
        // follow the zero carType and bargainState.
        QTest::newRow("every key missing")
            << QJsonObject() << titlesWith(u"指导价"_s, u"一口价"_s) << QStringList(13, QString()) << u"000000000"_s
            << QStringList() << QString() << int(VMCarDetailViewController::CollectTagNotCollected);

        // Every key is present but holds another JSON type. Each reads as missing: the number
        // 11067 gives no city though the string gives one, and a numeric phone shows nothing.
        const QJsonObject wrongKinds{
            {u"carDetails"_s, u"宝马"_s},
            {u"cityId"_s, 11067},
            {u"carColorname"_s, 3},
            {u"carType"_s, true},
            {u"fixedPrice"_s, QJsonArray{1}},
            {u"bargainState"_s, QJsonObject()},
            {u"name"_s, 5},
            {u"merchantName"_s, QJsonValue::Null},
            {u"phone"_s, 51688232088.0},
            {u"merchantAddress"_s, false},
            {u"configureIds"_s, 100000001},
            {u"carContect"_s, QJsonArray()},
            {u"carPicList"_s, u"http://127.0.0.1:1/t1.png"_s},
            {u"collectState"_s, u"yes"_s},
        };
        QTest::newRow("every value of the wrong kind")
            << wrongKinds << titlesWith(u"指导价"_s, u"一口价"_s) << QStringList(13, QString()) << u"000000000"_s
            << QStringList() << QString() << int(VMCarDetailViewController::CollectTagNotCollected);
    }

    void carInfoFillsEveryField()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, values);
        QFETCH(QString, flags);
        QFETCH(QStringList, photos);
        QFETCH(QString, content);
        QFETCH(int, tag);
        // The reply is set before open, so the first carInfo request gets the row's data.
        screen->setReply(u"carInfo"_s, StandinReply::success(data));
        QVERIFY(open(demoCarId));

        QCOMPARE(nav()->navigationBar()->title(), u"车辆详情"_s);
        TableView *table = detail->tableView();
        // Four sections: the carousel, the thirteen facts, the highlights and the content, with
        // one row each except the facts.
        QCOMPARE(table->numberOfSections(), 4);
        for (int section = 0; section < 4; ++section)
            QCOMPARE(table->numberOfRowsInSection(section), section == 1 ? 13 : 1);
        QStringList shownTitles;
        QStringList shownValues;
        for (int row = 0; row < 13; ++row) {
            shownTitles.append(detail->factTitle(row));
            // The merchant's phone is a button, so its text is read from phoneButton rather than
            // from a label.
            shownValues.append(row == VMCarDetailData::FactMerchantPhone ? detail->phoneButton()->text()
                                                                         : detail->factValueLabel(row)->text());
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(shownValues, values);

        // Rows have cells while they are on screen.
        table->scrollToRowAtIndexPath({2, 0});
        auto *highlights = qobject_cast<carConfigretionSpotCell *>(table->cellForRowAtIndexPath({2, 0}));
        QVERIFY(highlights);
        // The highlights cell only shows the flags here; it does not take choices.
        QVERIFY(highlights->displayOnly());
        QCOMPARE(highlights->configureIds(), flags);
        table->scrollToRowAtIndexPath({0, 0});
        auto *carousel = qobject_cast<CICarImagesCell *>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(carousel);
        QCOMPARE(carousel->hdImages(), photos);
        // The carousel gets one url per HD photo, 2 in the first row and 0 in the others.
        QCOMPARE(carousel->carousel()->imageURLs().size(), photos.size());
        QCOMPARE(detail->contentView()->toPlainText(), content);
        QCOMPARE(detail->collectionButtonTag(), tag);
        QVERIFY(!detail->collectionButton()->icon().isNull());
        // Once the car is in, no progress overlay is left over the screen.
        QVERIFY(ProgressOverlay::overlaysIn(detail).isEmpty());
    }

    void carInfoNamesTheCarAndTheUser_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("mobileNo");
        // The second row keeps a saved user number while signed out; the request then carries an
        // empty mobileNo, because the number alone does not count as signed in.
        QTest::newRow("logged in") << true << userNumber;
        QTest::newRow("signed out, number kept") << false << QString();
    }

    void carInfoNamesTheCarAndTheUser()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, mobileNo);
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(loggedIn);
        QVERIFY(open(demoCarId));
        const QList<StandinRequest> requests = screen->requests(u"carInfo"_s);
        QCOMPARE(requests.size(), 1);
        // The request body holds exactly the car id and mobileNo.
        QCOMPARE(requests.first().json, (QJsonObject{{u"id"_s, demoCarId}, {u"mobileNo"_s, mobileNo}}));
        // The demo car, as the stand-in serves it.
        QCOMPARE(detail->factValueLabel(VMCarDetailData::FactBrand)->text(), u"宝马"_s);
        // Read from series_level_id, which later decides the deposit.
        QCOMPARE(detail->seriesLevelId(), qint64(3));
    }

    void carInfoFailureLeavesTheTableEmpty_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("said"); // over the empty table, above "点击重试"
        const QString failed = u"未请求到数据，请稍候再试"_s;
        // A refusal with a reason shows no toast and puts the reason on the retry view.
        QTest::newRow("refused") << StandinReply::failure(u"车辆不存在"_s) << QStringList() << u"车辆不存在"_s;
        // A refusal with an empty info falls back to the generic text, and shows it only on the
        // retry view.
        QTest::newRow("refused without a reason")
            << StandinReply::json({{u"status"_s, u"1"_s}, {u"info"_s, u""_s}}) << QStringList() << failed;
        // A transport error and an unparsable body show the generic text both as a toast and on
        // the retry view.
        QTest::newRow("server error") << StandinReply::raw("oops", "text/html", 500) << QStringList{failed} << failed;
        QTest::newRow("not JSON") << StandinReply::raw("{", "application/json") << QStringList{failed} << failed;
    }

    // The empty table says why, and "点击重试" asks again: the car comes.
    void carInfoFailureLeavesTheTableEmpty()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QStringList, shown);
        QFETCH(QString, said);
        logIn();
        screen->setReply(u"carInfo"_s, reply);
        // Uses push, not open: dataDic never fills on a failure, so open would time out.
        push(demoCarId);
        QTRY_COMPARE(screen->requests(u"carInfo"_s).size(), 1);
        QTRY_VERIFY(ProgressOverlay::overlaysIn(detail).isEmpty());
        QCOMPARE(messages(), shown);
        QVERIFY(!detail->dataDic());
        for (int section = 0; section < 4; ++section)
            QCOMPARE(detail->tableView()->numberOfRowsInSection(section), 0);
        // With no car, the star shows neither state. The booking footer still has its two buttons.
        QCOMPARE(detail->collectionButtonTag(), int(VMCarDetailViewController::CollectTagUnknown));
        QCOMPARE(detail->footerButtons().size(), 2);
        QVERIFY(detail->retryView()->isVisible());
        QCOMPARE(detail->retryView()->messageLabel()->text(), said);
        QVERIFY(detail->retryView()->retryButton()->isVisible());

        // The success reply is set before the retry tap, so the retry's request gets the car.
        screen->setReply(u"carInfo"_s, StandinReply::success(fullUsedCar()));
        QTest::mouseClick(detail->retryView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(detail->dataDic().has_value());
        // A count of 2 shows the retry made exactly one more request.
        QCOMPARE(screen->requests(u"carInfo"_s).size(), 2);
        QVERIFY(!detail->retryView()->isVisible());
        QCOMPARE(detail->tableView()->numberOfRowsInSection(1), int(VMCarDetailData::FactRowCount));
        QVERIFY(detail->footerButtons().at(0)->isEnabled());
    }

    // Nothing can be booked or paid for a car not known yet: the deposit would be of 0.
    void footerWaitsForTheCar()
    {
        QJsonObject data = fullUsedCar();
        // Delayed 1500 ms, so the footer can be checked while the car is still on its way.
        screen->setReply(u"carInfo"_s,
                         StandinReply::json({{u"status"_s, u"0"_s}, {u"info"_s, u""_s}, {u"data"_s, data}}, 1500));
        push(demoCarId);
        QTRY_COMPARE(screen->requests(u"carInfo"_s).size(), 1);
        QPushButton *booking = footerButton(u"线下预约"_s);
        QPushButton *deposit = footerButton(u"支付订金"_s);
        QVERIFY(booking && deposit);
        QVERIFY(!booking->isEnabled());
        QVERIFY(!deposit->isEnabled());
        QTest::mouseClick(booking, Qt::LeftButton);
        QTest::mouseClick(deposit, Qt::LeftButton);
        // Calling the actions directly, past the disabled buttons, also does nothing: no alert is
        // presented and the detail stays on top.
        detail->bookingAction();
        detail->depositAction();
        QVERIFY(!detail->presentedViewController());
        QCOMPARE(nav()->topViewController(), detail.data());

        QTRY_VERIFY(detail->dataDic().has_value());
        QVERIFY(booking->isEnabled());
        QVERIFY(deposit->isEnabled());
        // Signed out, the first step is now the login.
        QTest::mouseClick(deposit, Qt::LeftButton);
        // No logIn was made in this case, so the deposit pushes the login screen.
        QVERIFY(qobject_cast<loginViewController *>(nav()->topViewController()));
    }

    // A greyed-out footer button says why when tapped; a car that failed to arrive is asked for again.
    void disabledFooterSaysWhy()
    {
        logIn();
        // A 500 leaves the screen without a car and the footer greyed out.
        screen->setReply(u"carInfo"_s, StandinReply::raw("oops", "text/plain", 500));
        push(demoCarId);
        QTRY_COMPARE(screen->requests(u"carInfo"_s).size(), 1);
        QTRY_VERIFY(ProgressOverlay::overlaysIn(detail).isEmpty());
        QPushButton *booking = footerButton(u"线下预约"_s);
        QVERIFY(!booking->isEnabled());

        // The next carInfo answers after 1000 ms, long enough for a second tap to land while it is
        // pending.
        screen->setReply(u"carInfo"_s, StandinReply::json({{u"status"_s, u"0"_s}, {u"data"_s, fullUsedCar()}}, 1000));
        QTest::mouseClick(booking, Qt::LeftButton);
        QVERIFY(messages().contains(u"未获取到车辆信息，正在重新获取"_s));
        QTRY_COMPARE(screen->requests(u"carInfo"_s).size(), 2);
        // While it is on its way, a tap asks for nothing more.
        QTest::mouseClick(footerButton(u"支付订金"_s), Qt::LeftButton);
        QVERIFY(messages().contains(u"正在获取车辆信息，请稍候"_s));
        QTRY_VERIFY(detail->dataDic().has_value());
        // Still 2 after the car arrived: the tap made while it was pending sent no third request.
        QCOMPARE(screen->requests(u"carInfo"_s).size(), 2);
        QVERIFY(booking->isEnabled());
        QVERIFY(!detail->presentedViewController());
    }

    void depositWaitsForASeriesLevel_data()
    {
        QTest::addColumn<QJsonValue>("level");
        // Each row leaves the screen without a usable series level.
        QTest::newRow("missing") << QJsonValue();
        QTest::newRow("0") << QJsonValue(0);
        QTest::newRow("not a number") << QJsonValue(u"三"_s);
    }

    void depositWaitsForASeriesLevel()
    {
        QFETCH(QJsonValue, level);
        logIn();
        QJsonObject data = fullUsedCar();
        data.remove(u"series_level_id"_s);
        if (!level.isUndefined())
            data.insert(u"series_level_id"_s, level);
        screen->setReply(u"carInfo"_s, StandinReply::success(data));
        QVERIFY(open(demoCarId));
        // Booking needs no series level, so only the deposit stays off.
        QVERIFY(footerButton(u"线下预约"_s)->isEnabled());
        QVERIFY(!footerButton(u"支付订金"_s)->isEnabled());
        detail->depositAction();
        QVERIFY(!detail->presentedViewController());
        QTest::mouseClick(footerButton(u"支付订金"_s), Qt::LeftButton);
        QVERIFY(messages().contains(u"该车暂不支持支付订金"_s));
        QVERIFY(!detail->presentedViewController());
        // Unlike a missing car, a missing series level starts no new carInfo request.
        QCOMPARE(screen->requests(u"carInfo"_s).size(), 1);
    }

    void favouriteOnAndOff()
    {
        logIn();
        QVERIFY(open(demoCarId));
        QCOMPARE(detail->collectionButtonTag(), int(VMCarDetailViewController::CollectTagNotCollected));
        // The icon is captured so the collected icon can be shown to differ from it.
        const QImage notCollected = detail->collectionButton()->icon().pixmap(24).toImage();

        tapFavourite();
        QTRY_COMPARE(detail->collectionButtonTag(), int(VMCarDetailViewController::CollectTagCollected));
        QCOMPARE(screen->requests(u"collectCar"_s).first().json,
                 (QJsonObject{{u"id"_s, demoCarId}, {u"mobileNo"_s, userNumber}}));
        QVERIFY(messages().contains(u"收藏车辆成功"_s));
        QVERIFY(detail->collectionButton()->icon().pixmap(24).toImage() != notCollected);

        // The stand-in keeps it for this user: the car opens as a favourite.
        nav()->popViewControllerAnimated(false);
        QVERIFY(open(demoCarId));
        QCOMPARE(detail->collectionButtonTag(), int(VMCarDetailViewController::CollectTagCollected));

        tapFavourite();
        QTRY_COMPARE(detail->collectionButtonTag(), int(VMCarDetailViewController::CollectTagNotCollected));
        // Taking the car off the favourites goes to its own endpoint, with the same body.
        QCOMPARE(screen->requests(u"cancleCollectCar"_s).first().json,
                 (QJsonObject{{u"id"_s, demoCarId}, {u"mobileNo"_s, userNumber}}));
        QVERIFY(messages().contains(u"取消收藏车辆成功"_s));
    }

    // The user's favourites, beneath the detail, follow what the star did there.
    void favouritesListBeneathFollows()
    {
        logIn();
        // A favourites list, listing collectCarList through the reformer named here, lies beneath
        // the detail on the stack.
        QPointer<userOperationBaseViewController> list = new userOperationBaseViewController(
            u"我收藏的车辆"_s, {}, {ServerAddress::client(u"collectCarList"_s)}, {}, {u"VMCarListReformer"_s});
        nav()->pushViewController(list, false);
        const auto listed = [list] {
            // Scans the list's rows for a CarRow of the demo car; rows of other kinds are skipped.
            const ListRows &rows = list->cellsArray();
            return std::any_of(rows.cbegin(), rows.cend(), [](const auto &row) {
                const auto *car = dynamic_cast<const CarRow *>(row.get());
                return car && car->carId == demoCarId;
            });
        };
        // The wait for loading to end keeps an empty first check from coming from an unfinished
        // load.
        QTRY_VERIFY(list->currentList()->state() != PagedListView::State::Loading);
        QVERIFY(!listed());
        for (const bool collect : {true, false}) {
            QVERIFY(open(demoCarId));
            tapFavourite();
            QTRY_COMPARE(detail->collectionButtonTag(),
                         int(collect ? VMCarDetailViewController::CollectTagCollected
                                     : VMCarDetailViewController::CollectTagNotCollected));
            nav()->popViewControllerAnimated(false);
            // The list beneath follows each change once the detail is popped, without a reload
            // from the case.
            QTRY_COMPARE(listed(), collect);
        }
    }

    void favouriteFailures_data()
    {
        QTest::addColumn<bool>("collected");
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("shown");
        const StandinReply broken = StandinReply::raw("oops", "text/html", 500);
        // A transport failure shows a message of its own for each direction.
        QTest::newRow("adding fails") << false << broken << u"收藏失败，请稍后再试"_s;
        QTest::newRow("taking off fails") << true << broken << u"取消收藏失败，请稍后再试"_s;
        // A refusal with a reason shows nothing at all.
        QTest::newRow("adding refused") << false << StandinReply::failure(u"系统繁忙"_s) << QString();
        QTest::newRow("taking off refused") << true << StandinReply::failure(u"系统繁忙"_s) << QString();
    }

    void favouriteFailures()
    {
        QFETCH(bool, collected);
        QFETCH(StandinReply, reply);
        QFETCH(QString, shown);
        logIn();
        QJsonObject data = fullUsedCar();
        // The starting state decides which endpoint the tap reaches.
        data.insert(u"collectState"_s, collected ? 1 : 0);
        screen->setReply(u"carInfo"_s, StandinReply::success(data));
        const QString endpoint = collected ? u"cancleCollectCar"_s : u"collectCar"_s;
        // A 300 ms delay keeps the first request pending while more taps arrive.
        reply.delayMs = 300;
        screen->setReply(endpoint, reply);
        QVERIFY(open(demoCarId));
        const int tag = detail->collectionButtonTag();

        tapFavourite();
        QTRY_COMPARE(screen->requests(endpoint).size(), 1);
        // One request at a time: taps while it runs send nothing; the first tap after it goes.
        QTRY_VERIFY((tapFavourite(), screen->requests(endpoint).size() == 2));
        QCOMPARE(messages(), shown.isEmpty() ? QStringList() : QStringList{shown});
        // After a failed or refused request, the tag keeps the state from before the tap.
        QCOMPARE(detail->collectionButtonTag(), tag);
    }

    void favouriteLogsInFirst()
    {
        // No logIn: the detail opens signed out.
        QVERIFY(open(demoCarId));
        tapFavourite();
        auto *login = qobject_cast<loginViewController *>(nav()->topViewController());
        QVERIFY(login);
        QVERIFY(screen->requests(u"collectCar"_s).isEmpty());

        // Set just before the login screen asks, so its login request succeeds.
        screen->setReply(u"login"_s, StandinReply::success());
        login->mobileNoTextField()->setText(u"13912345678"_s);
        login->validateCodeTextField()->setText(u"123456"_s);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        // A successful login pops back to the detail.
        QTRY_COMPARE(nav()->topViewController(), detail.data());

        tapFavourite();
        QTRY_COMPARE(screen->requests(u"collectCar"_s).size(), 1);
        // The mobileNo is the number typed at login, not one saved before.
        QCOMPARE(screen->requests(u"collectCar"_s).first().json.value(u"mobileNo"_s).toString(), u"13912345678"_s);
    }

    void bookingSendsTheContact()
    {
        logIn();
        QVERIFY(open(demoCarId));
        QTest::mouseClick(footerButton(u"线下预约"_s), Qt::LeftButton);
        AlertController *contact = alert();
        QVERIFY(contact);
        QCOMPARE(contact->title(), u"线下预约"_s);
        QCOMPARE(contact->message(), u"请完善您的联系方式"_s);
        QStringList buttons;
        for (const AlertAction &action : contact->actions())
            buttons.append(action.title);
        // The confirm button comes first and the cancel button second.
        QCOMPARE(buttons, (QStringList{u"确认预约"_s, u"取消"_s}));
        QCOMPARE(contact->textFields().at(0)->placeholderText(), u"姓名"_s);
        QCOMPARE(contact->textFields().at(1)->placeholderText(), u"联系号码"_s);
        auto *sexes = contact->textFields().at(0)->findChild<SegmentedControl *>();
        QCOMPARE(sexes->selectedSegmentIndex(), 0);
        QCOMPARE(sexes->titleForSegmentAtIndex(1), u"女士"_s);
        // The alert's own button look stays off the segments.
        QTRY_COMPARE(sexes->segmentButton(0)->height(), sexes->height());
        // Each field's return key works only once the field holds text.
        for (QLineEdit *field : contact->textFields()) {
            QSignalSpy returned(field, &QLineEdit::returnPressed);
            QVERIFY(!ReturnKeyGate::returnKeyEnabled(field));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(returned.size(), 0);
            field->setText(u"1"_s);
            QVERIFY(ReturnKeyGate::returnKeyEnabled(field));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(returned.size(), 1);
        }

        // The request body carries sex 1 for the second segment, payMentState 0, and the user's
        // own number as mobileNo beside the typed phoneNo.
        answerContact(u"王小红"_s, 1, u"13912345678"_s, u"确认预约"_s);
        QTRY_COMPARE(screen->requests(u"lineBookingBuyCar"_s).size(), 1);
        QCOMPARE(screen->requests(u"lineBookingBuyCar"_s).first().json,
                 (QJsonObject{{u"carId"_s, demoCarId},
                              {u"name"_s, u"王小红"_s},
                              {u"sex"_s, 1},
                              {u"phoneNo"_s, u"13912345678"_s},
                              {u"mobileNo"_s, userNumber},
                              {u"payMentState"_s, 0}}));
        // A successful booking pops the detail, leaving only the root.
        QTRY_VERIFY(onlyRootLeft());
        QVERIFY(messages().contains(u"预约创建成功"_s));
    }

    void bookingFailures_data()
    {
        QTest::addColumn<std::optional<StandinReply>>("reply");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << std::optional(StandinReply::failure(u"该车辆已售出"_s)) << u"确认预约"_s
                                 << u"该车辆已售出"_s;
        QTest::newRow("stand-in refuses an empty name")
            << std::optional<StandinReply>() << u"确认预约"_s << u"请填写联系人姓名"_s;
        QTest::newRow("server error") << std::optional(StandinReply::raw("", "text/html", 502)) << u"确认预约"_s
                                      << u"预约创建失败，请稍后再试"_s;
        // Cancelling sends nothing and shows nothing.
        QTest::newRow("cancelled") << std::optional<StandinReply>() << u"取消"_s << QString();
    }

    void bookingFailures()
    {
        QFETCH(std::optional<StandinReply>, reply);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        logIn();
        if (reply)
            screen->setReply(u"lineBookingBuyCar"_s, *reply);
        QVERIFY(open(demoCarId));
        detail->bookingAction();
        // The name is left empty in every row.
        answerContact(QString(), 0, u"13912345678"_s, button);
        if (shown.isEmpty()) {
            QVERIFY(!detail->presentedViewController());
            QVERIFY(screen->requests(u"lineBookingBuyCar"_s).isEmpty());
            return;
        }
        QTRY_COMPARE(messages(), QStringList{shown});
        // After a failed booking the overlay is gone and the detail stays on top.
        QTRY_VERIFY(ProgressOverlay::overlaysIn(detail).isEmpty());
        QCOMPARE(nav()->topViewController(), detail.data());
        // Nothing typed is checked before it goes.
        QCOMPARE(screen->requests(u"lineBookingBuyCar"_s).first().json.value(u"name"_s).toString(), QString());
    }

    // The alert fades out after its first tap; the reply may come back while it is still there.
    // Further taps on it book nothing and show nothing, as the stand-in confirms.
    void tripleTapBooksOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("held");
        QTest::newRow("booked") << u"王小红"_s << u"预约创建成功"_s << 1;
        QTest::newRow("name left empty") << QString() << u"请填写联系人姓名"_s << 0;
    }

    void tripleTapBooksOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(int, held);
        logIn();
        // A car without bookings, so bookingsOf counts only what this case made.
        QVERIFY(open(unbookedCarId));
        detail->bookingAction();
        // Shown at once; it fades out when tapped.
        TestSupport::AnimationsOn animations;
        QPointer<AlertController> contact = alert();
        QVERIFY(contact);
        contact->textFields().at(0)->setText(name);
        contact->textFields().at(1)->setText(u"13912345678"_s);
        QPointer<QPushButton> confirm = contact->buttons().first();
        QCOMPARE(confirm->text(), u"确认预约"_s);
        // Held in a QPointer so the wait below also ends when the helper goes.
        const QPointer<RJBaseHttpRequestHelper> requests = detail->findChild<RJBaseHttpRequestHelper *>();
        QVERIFY(requests);

        QTest::mouseClick(confirm, Qt::LeftButton);
        // Nothing has run since the tap: the alert's fade is under way. Held, it stays on screen.
        auto *fade = contact->findChild<QPropertyAnimation *>();
        QVERIFY(fade);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        // Pausing the fade keeps the alert and its confirm button alive while the reply comes
        // back, so the next two clicks land on a live button.
        fade->pause();
        QTRY_COMPARE(messages(), QStringList{shown});
        QVERIFY(contact && confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Whatever those taps sent has been answered.
        QTRY_VERIFY(!requests || requests->pendingCount() == 0);
        // Three clicks made one booking request.
        QCOMPARE(screen->requests(u"lineBookingBuyCar"_s).size(), 1);
        QCOMPARE(messages(), QStringList{shown});
        fade->resume();
        // Resuming lets the fade finish; the alert is destroyed after that.
        QVERIFY(TestSupport::waitUntilStill());
        QTRY_VERIFY(!contact);

        QCOMPARE(bookingsOf(unbookedCarId), held);
    }

    void refusedBookingKeepsWhatWasTyped()
    {
        logIn();
        screen->setReply(u"lineBookingBuyCar"_s, StandinReply::failure(u"该车辆已售出"_s));
        QVERIFY(open(demoCarId));
        detail->bookingAction();
        answerContact(u"王小红"_s, 1, u"13912345678"_s, u"确认预约"_s);
        QTRY_COMPARE(messages(), QStringList{u"该车辆已售出"_s});

        // The next try, booking or deposit, starts from what the buyer typed.
        QTRY_VERIFY(!detail->presentedViewController());
        detail->depositAction();
        AlertController *again = alert();
        QVERIFY(again);
        // The deposit alert starts from the name, phone and sex typed for the refused booking.
        QCOMPARE(again->textFields().at(0)->text(), u"王小红"_s);
        QCOMPARE(again->textFields().at(1)->text(), u"13912345678"_s);
        QCOMPARE(again->textFields().at(0)->findChild<SegmentedControl *>()->selectedSegmentIndex(), 1);
    }

    void bookingOfAnOrderOrLoggedOut()
    {
        // The order id is set before the push, so the screen opens as belonging to an order.
        QVERIFY(open(demoCarId, [](VMCarDetailViewController *screen) { screen->setOrderId(u"YY1"_s); }));
        detail->bookingAction();
        QCOMPARE(messages(), QStringList{u"您已经预约过该车辆！"_s});
        QVERIFY(!detail->presentedViewController());

        detail->setOrderId(QString());
        detail->bookingAction();
        // With the order id cleared and no logIn in this case, booking pushes the login screen
        // without an alert.
        QVERIFY(qobject_cast<loginViewController *>(nav()->topViewController()));
        QVERIFY(!detail->presentedViewController());
    }

    void depositPaysANewOrder_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<bool>("prepayRefused");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("popped");
        // Each channel is the title of the alert button that picks it.
        const QString alipay = u"支付宝支付"_s;
        const QString weChat = u"微信支付"_s;
        QTest::newRow("Alipay paid") << alipay << PaymentOutcome::Paid << false << u"创建订单成功"_s << true;
        // The booking stands: the message says the order is made and its deposit not paid.
        const QString unpaid = u"订单已创建，订金支付未成功，请重试"_s;
        // Alipay's cancel and refusal share one message, saying the order is made but the deposit
        // unpaid.
        QTest::newRow("Alipay cancelled") << alipay << PaymentOutcome::Cancelled << false << unpaid << false;
        QTest::newRow("Alipay refused") << alipay << PaymentOutcome::Failed << false << unpaid << false;
        QTest::newRow("WeChat paid") << weChat << PaymentOutcome::Paid << false << u"订单创建成功！"_s << true;
        QTest::newRow("WeChat cancelled")
            << weChat << PaymentOutcome::Cancelled << false << u"支付未成功，请重试！"_s << false;
        QTest::newRow("WeChat refused") << weChat << PaymentOutcome::Failed << false << u"支付未成功，请重试！"_s
                                        << false;
        // The server's reason, which no retry can mend.
        QTest::newRow("WeChat prepay refused") << weChat << PaymentOutcome::Paid << true << u"支付金额不符"_s << false;
    }

    void depositPaysANewOrder()
    {
        QFETCH(QString, channel);
        QFETCH(PaymentOutcome, outcome);
        QFETCH(bool, prepayRefused);
        QFETCH(QString, shown);
        QFETCH(bool, popped);
        logIn();
        // Both clients are scripted, so whichever channel the row picks answers `outcome`.
        AlipayClient::shared().setScriptedOutcome(outcome);
        WeChatClient::shared().setScriptedOutcome(outcome);
        if (prepayRefused)
            screen->setReply(prepayPath, StandinReply::failure(u"支付金额不符"_s));
        QVERIFY(open(demoCarId));
        QTest::mouseClick(footerButton(u"支付订金"_s), Qt::LeftButton);
        QCOMPARE(alert()->title(), u"支付订金"_s);
        QCOMPARE(alert()->message(), u"请完善您的联系方式及选择付款方式"_s);
        answerContact(u"王小明"_s, 0, u"13912345678"_s, channel);

        QTRY_COMPARE(messages(), QStringList{shown});
        // Only a payment that went through pops the detail.
        QTRY_COMPARE(onlyRootLeft(), popped);
        const QList<StandinRequest> bookings = screen->requests(u"lineBookingBuyCar"_s);
        QCOMPARE(bookings.size(), 1);
        // The booking is sent first, with payMentState 0, before any payment.
        QCOMPARE(bookings.first().json.value(u"payMentState"_s), QJsonValue(0));

        // The deposit of a level-3 car is 3000 yuan, on the order the booking made.
        QString orderId;
        if (channel == u"支付宝支付") {
            const QStringList orders = AlipayClient::shared().receivedOrders();
            QCOMPARE(orders.size(), 1);
            // 3000 is the deposit of a series-level-3 car.
            QCOMPARE(orderField(orders.first(), u"total_fee"_s), u"3000"_s);
            QCOMPARE(orderField(orders.first(), u"subject"_s), u"买车订金"_s);
            QCOMPARE(orderField(orders.first(), u"body"_s), u"2|0"_s);
            orderId = orderField(orders.first(), u"out_trade_no"_s);
        } else {
            const QList<StandinRequest> prepays = screen->requests(prepayPath);
            QCOMPARE(prepays.size(), 1);
            orderId = prepays.first().json.value(u"orderNo"_s).toString();
            QCOMPARE(prepays.first().json,
                     (QJsonObject{{u"mobileNo"_s, userNumber},
                                  {u"orderNo"_s, orderId},
                                  {u"payMoney"_s, u"3000"_s},
                                  {u"payType"_s, 2},
                                  {u"goldNum"_s, 0}}));
            // The WeChat client gets a request only when the prepay succeeded.
            QCOMPARE(WeChatClient::shared().sentRequests().size(), prepayRefused ? 0 : 1);
        }
        // Looked up afresh each time, because the order changes when the payment notice arrives.
        const auto payable = [&] { return PayableOrders::of(screen.server()).find(orderId); };
        QVERIFY(payable());
        QCOMPARE(payable()->payType, int(RJPayTypeCarDeposit));
        // Only the payment service's notice settles the order at the stand-in; until then 3000 yuan are due.
        const bool settled = outcome == PaymentOutcome::Paid && !prepayRefused;
        // 3000 yuan is 300000 fen, and the amount due drops to 0 only after a paid outcome with an
        // accepted prepay. QTRY is used because the notice comes asynchronously.
        QTRY_COMPARE(payable()->amountFen, settled ? qint64(0) : qint64(300000));
        const auto booked = PurchaseOrders::find(screen->state(), orderId);
        QVERIFY(booked);
        // The purchase order is in state 30 once settled and 25 otherwise.
        QCOMPARE(booked->second.value(u"orderState"_s), QJsonValue(settled ? 30 : 25));
    }

    // A deposit left unpaid keeps its booking: the car is not booked again, and the next
    // deposit pays that order.
    void aCancelledDepositKeepsItsOrder()
    {
        logIn();
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        QVERIFY(open(demoCarId));
        detail->depositAction();
        answerContact(u"王小明"_s, 0, u"13912345678"_s, u"支付宝支付"_s);
        QTRY_COMPARE(messages(), QStringList{u"订单已创建，订金支付未成功，请重试"_s});
        // value(0) gives an empty string when Alipay received nothing, and the comparison below
        // then fails instead of crashing.
        const QString orderId = orderField(AlipayClient::shared().receivedOrders().value(0), u"out_trade_no"_s);
        QCOMPARE(detail->unpaidOrderId(), orderId);

        // The unpaid order counts as a booking, so booking again is refused without an alert.
        detail->bookingAction();
        QCOMPARE(messages().last(), u"您已经预约过该车辆！"_s);
        QVERIFY(!alert());
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        detail->depositAction();
        // The second deposit skips the contact and asks only for the channel.
        QCOMPARE(alert()->message(), u"请选择支付方式"_s);
        QVERIFY(alert()->tapButton(u"支付宝支付"_s));
        QTRY_VERIFY(onlyRootLeft());
        QCOMPARE(messages().last(), u"创建订单成功"_s);
        QCOMPARE(screen->requests(u"lineBookingBuyCar"_s).size(), 1);
        const QStringList payments = AlipayClient::shared().receivedOrders();
        QCOMPARE(payments.size(), 2);
        // The second payment carries the first order's number: no new order was made.
        QCOMPARE(orderField(payments.at(1), u"out_trade_no"_s), orderId);
    }

    void depositBookingRefused()
    {
        logIn();
        screen->setReply(u"lineBookingBuyCar"_s, StandinReply::failure(u"该车辆已售出"_s));
        QVERIFY(open(demoCarId));
        detail->depositAction();
        answerContact(u"王小明"_s, 0, u"13912345678"_s, u"微信支付"_s);
        QTRY_COMPARE(messages(), QStringList{u"该车辆已售出"_s});
        // A refused booking stops before any payment: neither client sees an order.
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
        QVERIFY(screen->requests(prepayPath).isEmpty());
    }

    // A car whose deposit the user paid, opened again from a list: the server refuses a
    // second booking, and no second deposit is taken.
    void aPaidCarIsNotBookedAgain()
    {
        logIn();
        QVERIFY(open(paidCarId));
        detail->depositAction();
        answerContact(u"王小明"_s, 0, u"13912345678"_s, u"支付宝支付"_s);
        QTRY_COMPARE(messages(), QStringList{u"您已经预约过该车辆！"_s});
        // The booking request is still sent once, and the server's refusal is what stops the
        // deposit.
        QCOMPARE(screen->requests(u"lineBookingBuyCar"_s).size(), 1);
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
        QCOMPARE(nav()->topViewController(), detail.data());
    }

    void depositOfAnExistingOrder_data()
    {
        QTest::addColumn<int>("orderState");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("popped");
        // `channel` is the choice alert's button to tap; an empty channel means no choice alert is
        // expected.
        QTest::newRow("state 25, Alipay") << 25 << u"支付宝支付"_s << u"支付订金成功"_s << true;
        QTest::newRow("state 25, WeChat") << 25 << u"微信支付"_s << u"订单创建成功！"_s << true;
        QTest::newRow("state 25, cancelled") << 25 << u"取消"_s << QString() << false;
        // A paid order shows its message without offering a channel.
        QTest::newRow("state 30, paid already") << 30 << QString() << u"已支付过订金！"_s << false;
    }

    void depositOfAnExistingOrder()
    {
        QFETCH(int, orderState);
        QFETCH(QString, channel);
        QFETCH(QString, shown);
        QFETCH(bool, popped);
        logIn();
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        // A demo order of the stand-in: a 3000-yuan deposit of this user.
        const QString orderId = u"DP20150312001"_s;
        // The order id and state are set before the push, so the deposit starts from the existing
        // order.
        QVERIFY(open(demoCarId, [&](VMCarDetailViewController *screen) {
            screen->setOrderId(orderId);
            screen->setOrderState(orderState);
        }));
        detail->depositAction();
        if (!channel.isEmpty()) {
            AlertController *choice = alert();
            QVERIFY(choice);
            QCOMPARE(choice->title(), u"提示"_s);
            QCOMPARE(choice->message(), u"请选择支付方式"_s);
            // For an existing order only the channel is asked; no contact fields are shown.
            QCOMPARE(choice->textFields().size(), 0);
            QVERIFY(choice->tapButton(channel));
        }
        if (shown.isEmpty())
            QVERIFY(messages().isEmpty());
        else
            QTRY_COMPARE(messages(), QStringList{shown});
        QTRY_COMPARE(onlyRootLeft(), popped);
        // An existing order is paid without a new booking.
        QVERIFY(screen->requests(u"lineBookingBuyCar"_s).isEmpty());
        if (channel == u"支付宝支付")
            QCOMPARE(orderField(AlipayClient::shared().receivedOrders().value(0), u"out_trade_no"_s), orderId);
        if (channel == u"微信支付")
            QCOMPARE(screen->requests(prepayPath).value(0).json.value(u"orderNo"_s).toString(), orderId);
    }

    void depositLogsInFirst()
    {
        QVERIFY(open(demoCarId));
        // Signed out, the deposit pushes the login screen and presents no alert.
        detail->depositAction();
        QVERIFY(qobject_cast<loginViewController *>(nav()->topViewController()));
        QVERIFY(!detail->presentedViewController());
    }

    void weChatResultAfterTheScreenWentIsDropped()
    {
        logIn();
        // The sheet stays open: the result comes only when the test returns it.
        PaymentSheetPresenter::install(
            [](const PaymentSheetRequest &, std::function<void(PaymentOutcome)>) { return true; });
        QVERIFY(open(demoCarId, [](VMCarDetailViewController *screen) { screen->setOrderId(u"DP20150312001"_s); }));
        detail->depositAction();
        QVERIFY(alert()->tapButton(u"微信支付"_s));
        QTRY_COMPARE(WeChatClient::shared().sentRequests().size(), 1);
        // The flow exists while its WeChat request is out.
        QVERIFY(detail->paymentFlow());
        // The flow hears its own prepay order's results, never as the delegate of the moment.
        QCOMPARE(RJPaymentManager::sharedManager()->delegate(), nullptr);
        nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(!detail);
        QCOMPARE(RJPaymentManager::sharedManager()->delegate(), nullptr);
        // The URL still returns true when handled after the screen is gone, but no message
        // follows, because the flow went with the screen.
        QVERIFY(Application::sharedApplication()->handleOpenURL(QUrl(weChatAppId + u"://pay/?returnKey=&ret=0"_s),
                                                                WeChatClient::sourceApplication()));
        QVERIFY(messages().isEmpty());
    }

    // The screen goes while its request is still on its way; its answer reaches nobody.
    void poppedWhileARequestIsPending_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("car") << u"carInfo"_s;
        QTest::newRow("favourite") << u"collectCar"_s;
        QTest::newRow("booking") << u"lineBookingBuyCar"_s;
    }

    void poppedWhileARequestIsPending()
    {
        QFETCH(QString, endpoint);
        logIn();
        const QJsonObject answer{{u"status"_s, u"0"_s}, {u"info"_s, u""_s}, {u"data"_s, fullUsedCar()}};
        constexpr int delayMs = 300;
        // Every endpoint answers after 300 ms, so the pop below happens while the request is
        // pending.
        screen->setReply(endpoint, StandinReply::json(answer, delayMs));
        if (endpoint == u"carInfo")
            push(demoCarId);
        else
            QVERIFY(open(demoCarId));
        if (endpoint == u"collectCar")
            tapFavourite();
        if (endpoint == u"lineBookingBuyCar") {
            detail->bookingAction();
            answerContact(u"王小红"_s, 1, u"13912345678"_s, u"确认预约"_s);
        }
        QTRY_COMPARE(screen->requests(endpoint).size(), 1);
        nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(!detail);

        // A later request with the same delay is answered after the first one would have been.
        screen->setReply(u"carInfo"_s, StandinReply::json(answer, delayMs));
        // open returns only after the new car has come, and by then the first answer has also had
        // its time.
        QVERIFY(open(demoCarId));
        QVERIFY(messages().isEmpty());
        QCOMPARE(nav()->topViewController(), detail.data());
    }

    // The stand-in's photos, through the real image downloader: the carousel pages, a tap
    // opens the tapped photo full screen, and a double tap zooms it.
    void photosOpenFullScreenAndZoom()
    {
        QVERIFY(open(demoCarId));
        auto *cell = qobject_cast<CICarImagesCell *>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        Carousel *carousel = cell->carousel();
        QCOMPARE(carousel->count(), 5);
        // Waits for the first thumbnail to download before tapping.
        QTRY_VERIFY(!carousel->imageViewAt(0)->image().isNull());
        carousel->setCurrentIndex(2, false);
        // The click goes through the window handle at the carousel's centre, so it is delivered as
        // a real tap at that point after the page change.
        QTest::mouseClick(screen.window()->windowHandle(), Qt::LeftButton, {},
                          carousel->mapTo(screen.window(), carousel->rect().center()));

        // The browser is looked up under the window, not under the detail.
        auto *browser = screen.window()->findChild<LYPhotoBrowser *>();
        QVERIFY(browser);
        QCOMPARE(browser->photos().size(), 5);
        QCOMPARE(browser->currentPage(), 2);
        QCOMPARE(browser->photos().at(2)->photoUrl(), cell->hdImages().at(2));
        QVERIFY(browser->pageController()->isVisible());
        QCOMPARE(browser->pageController()->currentPage(), 2);
        LYZoomingImageView *page = browser->pages().at(1);
        QTRY_COMPARE(page->image().size(), QSize(640, 480));
        QTRY_COMPARE(browser->alpha(), 1.0);

        const double minimum = page->zoomScale();
        // A double click on the page's centre zooms it beyond its starting scale.
        QTest::mouseDClick(page, Qt::LeftButton, {}, page->rect().center());
        QTRY_VERIFY(page->zoomScale() > minimum);
    }

    // Animations on: the car detail goes while its photo browser fades in, and the window
    // while the browser fades out. The browser lies over the window and needs nothing of
    // the screen; nothing runs into what went.
    void leavingWhileThePhotoBrowserFades()
    {
        QVERIFY(open(demoCarId));
        auto *cell = qobject_cast<CICarImagesCell *>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        // Animations go on only after the first thumbnail is in, so the browser's opening is what
        // fades.
        QTRY_VERIFY(!cell->carousel()->imageViewAt(0)->image().isNull());
        TestSupport::AnimationsOn animations;
        QTest::mouseClick(screen.window()->windowHandle(), Qt::LeftButton, {},
                          cell->carousel()->mapTo(screen.window(), cell->carousel()->rect().center()));
        QPointer<LYPhotoBrowser> browser = screen.window()->findChild<LYPhotoBrowser *>();
        QVERIFY(browser);
        // It fades in once its photo is there.
        QVERIFY(browser->alpha() < 1.0);
        // The animated pop runs while the browser is still fading in.
        nav()->popViewControllerAnimated(true);
        QTRY_VERIFY(!detail);
        // The browser outlives the detail and finishes its fade-in.
        QTRY_COMPARE(browser->alpha(), 1.0);

        // A single tap closes it; the window goes while it fades.
        QTest::mouseClick(screen.window()->windowHandle(), Qt::LeftButton, {}, QPoint(187, 333));
        QTRY_VERIFY(!browser || browser->alpha() < 1.0);
        screen.close();
        // Closing the window destroys the browser at once, without any wait.
        QVERIFY(!browser);
        // waitUntilStill fails the case if anything is still animating on what went.
        QVERIFY(TestSupport::waitUntilStill());
    }

    void callsTheDealer()
    {
        QVERIFY(open(demoCarId));
        QCOMPARE(detail->phoneButton()->text(), u"0516-88232088"_s);
        QTest::mouseClick(detail->phoneButton(), Qt::LeftButton);
        // The tap opens a tel: URL built from the button's text, which the application records.
        QCOMPARE(Application::sharedApplication()->openedURLs(), QList<QUrl>{QUrl(u"tel:0516-88232088"_s)});
    }

    void chooseCarHandsTheCarToTheOrderForm()
    {
        std::optional<CarDetailEntries::ChosenCar> chosen;
        QString chosenBrand;
        // The hook reads the brand label at once and returns a screen titled "form", which must
        // become the top screen.
        CarDetailEntries::usedCarOrder().set([&](const CarDetailEntries::ChosenCar &car) {
            chosen = car;
            chosenBrand = car.intentCarCell->carBrand()->text();
            auto *form = new Screen;
            form->setTitle(u"form"_s);
            return form;
        });
        // The row's label shows "宝马 3系", which the hook reads back.
        std::unique_ptr<VMCarListCell> row(VMCarListCell::cellWithBrandName(u"宝马"_s, u"宝马3系"_s, u"330Li"_s));
        QVERIFY(open(demoCarId, [&row](VMCarDetailViewController *screen) {
            // The row is moved into the detail, which then owns it.
            screen->setCarListCell(std::move(row));
            screen->setDisplayDetailType(VMCarDetailDisplayTypeChooseCar);
        }));
        QCOMPARE(detail->footerButtons().size(), 1);
        QTest::mouseClick(footerButton(u"选中该车"_s), Qt::LeftButton);
        QVERIFY(chosen);
        QCOMPARE(chosenBrand, u"宝马 3系"_s);
        // The ids and the level come from the carInfo reply (norBrandId, norSeriesId, norModelId,
        // series_level_id), not from the row.
        QCOMPARE(chosen->norBrandId, u"4"_s);
        QCOMPARE(chosen->norSeriesId, u"12"_s);
        QCOMPARE(chosen->norModelId, u"27"_s);
        QCOMPARE(chosen->carId, demoCarId);
        QCOMPARE(chosen->level, qint64(3));
        QCOMPARE(nav()->topViewController()->title(), u"form"_s);
    }

    void chooseCarWithoutARowDoesNothing()
    {
        bool asked = false;
        CarDetailEntries::usedCarOrder().set([&asked](const CarDetailEntries::ChosenCar &) {
            asked = true;
            return new Screen;
        });
        // No list cell is set, so the choose-car tap has no row to hand over.
        QVERIFY(open(demoCarId));
        detail->setDisplayDetailType(VMCarDetailDisplayTypeChooseCar);
        QCOMPARE(detail->footerButtons().size(), 1);
        QTest::mouseClick(footerButton(u"选中该车"_s), Qt::LeftButton);
        // Without a row, the hook is never called and the detail stays on top.
        QVERIFY(!asked);
        QCOMPARE(nav()->topViewController(), detail.data());
        detail->setDisplayDetailType(VMCarDetailDisplayTypeBooking);
        QCOMPARE(detail->footerButtons().size(), 2);
        // A type with no footer of its own leaves the footer and its buttons as they were.
        QWidget *footer = detail->tableView()->tableFooterView();
        // An out-of-range type leaves the footer as the booking type made it.
        detail->setDisplayDetailType(VMCarDetailDisplayType(7));
        QCOMPARE(detail->tableView()->tableFooterView(), footer);
        QCOMPARE(detail->footerButtons().size(), 2);
        QCOMPARE(detail->footerButtons().first()->parentWidget(), footer);
        // Switching back rebuilds the choose-car footer with its single button.
        detail->setDisplayDetailType(VMCarDetailDisplayTypeChooseCar);
        QCOMPARE(detail->footerButtons().size(), 1);
    }

    // The car list's rows and the home screen's car advertisements open the detail.
    void opensFromTheCarListAndTheHomeScreen()
    {
        auto *list = qobject_cast<VMCarListViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"carListVc"_s));
        QVERIFY(list);
        nav()->pushViewController(list, false);
        QTRY_VERIFY(!list->cellsArray().isEmpty());
        // Section 0, row 1 of the storyboard's car list, once its cells are in.
        auto *row = qobject_cast<VMCarListCell *>(list->tableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(row);
        // The list's cells are its table's to reuse: what the row shows is read now.
        const QString carId = row->carId();
        const QString model = row->carModel()->text();
        // Clicking inside the row pushes the detail for its car.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(200, 40));
        detail = qobject_cast<VMCarDetailViewController *>(nav()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->carId(), carId);
        // A detail opened from the list starts in booking mode, with no list cell handed over.
        QCOMPARE(detail->displayDetailType(), VMCarDetailDisplayTypeBooking);
        QVERIFY(!detail->carListCell());
        QTRY_VERIFY(detail->dataDic().has_value());
        // The model-year fact shows what the row's model label showed.
        QCOMPARE(detail->factValueLabel(VMCarDetailData::FactModelYear)->text(), model);

        // The home entry pushes another detail for car id "1".
        QVERIFY(HomeEntries::carDetail().open(nav()->topViewController(), {u"1"_s}));
        auto *advertised = qobject_cast<VMCarDetailViewController *>(nav()->topViewController());
        QVERIFY(advertised);
        QCOMPARE(advertised->carId(), u"1"_s);
        QTRY_VERIFY(advertised->dataDic().has_value());
        QCOMPARE(advertised->factValueLabel(VMCarDetailData::FactBrand)->text(), u"大众"_s);
    }
};

VELMORA_TEST_MAIN(CarDetailTest)
#include "tst_car_detail.moc"
