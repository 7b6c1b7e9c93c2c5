#include "core/app/AppDelegate.h"
#include "core/app/HomeEntries.h"
#include "core/login/Config.h"
#include "core/payment/paymentChannelCell.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/AnimatedCheckBox.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TextField.h"
#include "services/ServicesRegistration.h"
#include "services/SparyServiceTypeCell.h"
#include "services/SprayBodySideView.h"
#include "services/VMCarStoreList.h"
#include "services/otherSparyAreaView.h"
#include "services/sparyServiceCell.h"
#include "services/sparyServicePickCell.h"
#include "services/sprayCarViewController.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A bound for a stuck request, not a budget: on a busy machine the in-process stand-in, which
// shares the test's thread, can take many seconds to answer.
constexpr int standinWait = 30000;

const QString userNumber = u"13800138000"_s; // 520 coins in the stand-in's demo
const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
// The stand-in's series: 朗逸 "65" is level 1 (front bumper paint ￥400, 20 coins), 宝马3系 "12"
// level 3 (￥640, 50 coins).
const QString langyi = u"65"_s;
const QString bmw3 = u"12"_s;

enum class Work { Paint, Both };

// What moves when the customer goes back.
enum class Moving { SeriesRefused, PartPages, CheckBox };

} // namespace

// The body-repair order as the customer meets it: pushed on a real stack, against the
// in-process stand-in and the payment apps' stand-ins.
class SprayCarScreenTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    AppDelegate appDelegate;
    QPointer<sprayCarViewController> spray;

    TableView *table() const { return spray->tableView(); }
    QStringList messages() const { return screen.messages(); }
    int sections() const { return table()->numberOfSections(); }
    QList<StandinRequest> orders() const { return screen->requests(u"createSprayOrder"_s); }

    void logIn()
    {
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(true);
    }

    // Answers the series picker that the screen or its picker row opened on top.
    bool answerSeriesPicker(const QString &code)
    {
        TNCarBrandSelectOfBrandViewController *picker = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return (picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(
                                screen.nav()->topViewController()));
                },
                standinWait))
            return false;
        auto series = std::make_shared<TNCarSeriesModel>();
        series->name = u"车系 "_s + code;
        series->code = code;
        picker->completeBlock()(nullptr, series, nullptr);
        return true;
    }

    // A series chosen and its prices arrived, the screen back on top.
    bool chooseSeries(const QString &code)
    {
        return answerSeriesPicker(code)
            && QTest::qWaitFor([this] { return spray && spray->isGetComponentPrice(); }, standinWait)
            && QTest::qWaitFor([this] { return screen.nav()->topViewController() == spray; }, standinWait);
    }

    // The screen with `series` chosen; for a logged-in user, its coin balance arrived too, so
    // that the coin row is there once a store is chosen.
    bool open(const QString &series)
    {
        spray = new sprayCarViewController;
        screen.nav()->pushViewController(spray, false);
        return chooseSeries(series)
            && (!Config::getUserLoginState()
                || QTest::qWaitFor([this] { return spray->form().userGoldNumber() > 0; }, standinWait));
    }

    // A tap on a part of the picker, answered in its service alert when one comes.
    void tapPart(VMSprayPartCode code, std::optional<Work> work = Work::Paint)
    {
        sparyServicePickCell *cell = spray->pickCell();
        const VMSprayPartPage page = sprayPartTable::part(code).page;
        if (page != VMSprayPartPage::OtherAreas) {
            cell->bodySideView(page)->button(code)->click();
        } else {
            otherSparyAreaView *other = cell->otherAreaView();
            const QHash<VMSprayPartCode, QPushButton *> buttons{
                {VMSprayPartCode::leftMirror, other->leftMirrorButton()},
                {VMSprayPartCode::rightMirror, other->rightMirrorButton()},
                {VMSprayPartCode::doorKnob, other->doorKnobButton()},
                {VMSprayPartCode::wholeCar, other->wholeCarButton()}};
            buttons.value(code)->click();
        }
        auto *alert = qobject_cast<AlertController *>(spray->presentedViewController());
        if (!work || !alert)
            return;
        const QString prefix = *work == Work::Paint ? u"喷漆("_s : u"修复+喷漆("_s;
        for (const AlertAction &action : alert->actions()) {
            if (action.title.startsWith(prefix)) {
                QVERIFY(alert->tapButton(action.title));
                return;
            }
        }
        QFAIL("no such service in the alert");
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        if (auto *alert = qobject_cast<AlertController *>(spray->presentedViewController())) {
            for (const AlertAction &action : alert->actions())
                titles.append(action.title);
        }
        return titles;
    }

    void addPhotos()
    {
        for (sparyServiceCell *cell : spray->selectedServiceAarray()) {
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(Qt::darkRed);
            cell->didFinishPickingMediaWithInfo(nullptr, photo);
        }
        for (sparyServiceCell *cell : spray->selectedServiceAarray())
            QTRY_VERIFY_WITH_TIMEOUT(!cell->thumbImagePath().isEmpty(), standinWait);
    }

    void tap(int section, int row)
    {
        QVERIFY(row < table()->numberOfRowsInSection(section));
        table()->selectRowAtIndexPath({section, row});
    }

    // A type, then the first store once the list has it.
    void chooseTypeAndStore(int typeRow)
    {
        tap(sprayCarViewController::sectionTypes, typeRow);
        QCOMPARE(sections(), 4);
        QVERIFY(spray->loadMoreFooter());
        QTRY_VERIFY_WITH_TIMEOUT(table()->numberOfRowsInSection(sprayCarViewController::sectionStores) > 0,
                                 standinWait);
        tap(sprayCarViewController::sectionStores, 0);
        QCOMPARE(sections(), 6);
        QVERIFY(!spray->loadMoreFooter());
    }

    paymentChannelCell *paymentRow(PaymentChannelStyle style) const
    {
        for (paymentChannelCell *cell : spray->paymentArray()) {
            if (cell->style() == style)
                return cell;
        }
        return nullptr;
    }

    // Pays by Alipay and asks the stand-in: the order it made is paid once, at `amount` (what the
    // screen showed and the sheet took), its `coins` spent once.
    void payAndCheckTheServer(const QString &amount, qint64 coins)
    {
        const qint64 before = standinCoins();
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen.nav()->viewControllers().size(), 1, standinWait);
        QVERIFY(messages().contains(u"创建订单成功"_s));
        QCOMPARE(AlipayClient::shared().receivedOrders().size(), 1);
        QVERIFY(AlipayClient::shared().receivedOrders().constFirst().contains(u"total_fee=\""_s + amount + u'"'));
        const QList<QJsonObject> made = screen->state().records().rowsOf(u"sprayOrder"_s, userNumber);
        QVERIFY(!made.isEmpty());
        const QString orderId = made.constLast().value(u"id"_s).toString();
        QTRY_VERIFY_WITH_TIMEOUT(screen->state().payableOrders().isPaid(orderId), standinWait);
        const std::optional<PayableOrder> order = screen->state().payableOrders().find(orderId);
        QCOMPARE(Money::yuanText(order->paidFen), amount);
        QCOMPARE(order->goldNum, coins);
        QCOMPARE(standinCoins(), before - coins);
    }

    qint64 standinCoins() const { return screen->state().members().coins(userNumber); }

    void tapPayment(PaymentChannelStyle style)
    {
        paymentChannelCell *cell = paymentRow(style);
        QVERIFY(cell);
        tap(sprayCarViewController::sectionPayment, int(spray->paymentArray().indexOf(cell)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(PaymentTestSettings::writeMerchantKey());
        PaymentTestSettings::write(u"merchant.pem"_s);
        registerServices();
    }

    void init()
    {
        screen.open();
        screen->setRecording(true);
        Application::sharedApplication()->setDelegate(&appDelegate);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
    }

    void cleanup() { screen.close(); }

    void theHomeScreenOpensIt()
    {
        QVERIFY(HomeEntries::bodyRepair().open(screen.root()));
        QTRY_VERIFY(qobject_cast<TNCarBrandSelectOfBrandViewController *>(screen.nav()->topViewController()));
        QVERIFY(qobject_cast<sprayCarViewController *>(screen.nav()->viewControllers().value(1)));

        // Leaving the picker without a series shows the screen's first row, the way to pick one.
        auto *opened = qobject_cast<sprayCarViewController *>(screen.nav()->viewControllers().value(1));
        screen.nav()->popToViewController(opened, false);
        QCOMPARE(screen.nav()->topViewController(), opened);
        QCOMPARE(opened->tableView()->numberOfSections(), 1);
        QTRY_VERIFY(opened->pickCell()->isVisible());
    }

    // Prices follow the series: the alert offers the series' prices, and a new series prices
    // every part already chosen as the server will price the order.
    void pricesPerSeries()
    {
        QVERIFY(open(langyi));
        QCOMPARE(screen.nav()->navigationBar()->title(), u"卓钣喷"_s);
        QCOMPARE(sections(), 1);
        spray->pickCell()->bodySideView(VMSprayPartPage::FrontSide)->button(VMSprayPartCode::a)->click();
        QCOMPARE(alertTitles(), QStringList({u"喷漆(￥400.00)"_s, u"修复+喷漆(￥650.00)"_s, u"取消"_s}));
        qobject_cast<AlertController *>(spray->presentedViewController())->tapButton(u"喷漆(￥400.00)"_s);
        tapPart(VMSprayPartCode::doorKnob);
        QCOMPARE(sections(), 3);
        QCOMPARE(spray->selectedServiceAarray().at(0)->servicePrice(), u"400.00"_s);
        QCOMPARE(spray->selectedServiceAarray().at(1)->servicePrice(), u"80.00"_s);
        QCOMPARE(spray->pickCell()->serviceTotalCostLabel()->text(), u"总计：480.00"_s);

        spray->pickCell()->chooseCarModel();
        QVERIFY(chooseSeries(bmw3));
        QCOMPARE(spray->selectedServiceAarray().at(0)->servicePrice(), u"640.00"_s);
        QCOMPARE(spray->selectedServiceAarray().at(1)->servicePrice(), u"128.00"_s);
        QCOMPARE(spray->pickCell()->serviceTotalCostLabel()->text(), u"总计：768.00"_s);
        tapPart(VMSprayPartCode::wholeCar, std::nullopt);
        QCOMPARE(alertTitles(), QStringList({u"喷漆(￥9280.00)"_s, u"取消"_s}));
        qobject_cast<AlertController *>(spray->presentedViewController())->tapButton(u"喷漆(￥9280.00)"_s);
        QCOMPARE(spray->selectedServiceAarray().at(2)->servicePrice(), u"9280.00"_s);
        QCOMPARE(spray->pickCell()->serviceTotalCostLabel()->text(), u"总计：10048.00"_s);
    }

    // The whole way by WeChat Pay: the order carries every choice with its kind, one line
    // per part, and the payment pays the amount less the coins.
    void orderPaidByWeChat()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::doorKnob);
        tapPart(VMSprayPartCode::i, Work::Both);
        tapPart(VMSprayPartCode::doorKnob);
        QCOMPARE(spray->selectedServiceAarray().size(), 3);
        addPhotos();
        chooseTypeAndStore(1);
        spray->nameField()->setText(u"张三"_s);
        spray->phoneNumberField()->setText(u"13900001111"_s);
        QCOMPARE(spray->paymentArray().size(), 3);
        tapPayment(PaymentChannelStyleGold);
        tapPayment(PaymentChannelStyleWechat);
        QCOMPARE(spray->paymentArray().size(), 2);
        QVERIFY(spray->payButton());
        // Every card on screen keeps 8 points from both edges.
        QVERIFY(screen.shownCardCount() > 2);
        QCOMPARE(screen.cardsOffInset(), QList<QRect>());
        QTest::mouseClick(spray->serviceAtNightCheckBox(), Qt::LeftButton);
        QVERIFY(spray->serviceAtNightCheckBox()->on());
        // 2 x 80 + 900 less 20 coins.
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：1040.00 元"_s);

        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen.nav()->viewControllers().size(), 1, standinWait);
        QVERIFY(messages().contains(u"创建订单成功！"_s));

        QCOMPARE(orders().size(), 1);
        const QJsonObject order = orders().constFirst().json;
        QCOMPARE(order.value(u"seriesId"_s), QJsonValue(langyi));
        QCOMPARE(order.value(u"mobileNo"_s), QJsonValue(userNumber));
        QCOMPARE(order.value(u"serviceType"_s), QJsonValue(1));
        QCOMPARE(order.value(u"nightState"_s), QJsonValue(1));
        QCOMPARE(order.value(u"doorState"_s), QJsonValue(0));
        QCOMPARE(order.value(u"goldNum"_s), QJsonValue(20));
        QCOMPARE(order.value(u"name"_s), QJsonValue(u"张三"_s));
        QCOMPARE(order.value(u"phoneNo"_s), QJsonValue(u"13900001111"_s));
        QCOMPARE(order.value(u"series_level_id"_s), QJsonValue(1));
        QVERIFY(!order.value(u"carStoreId"_s).toString().isEmpty());
        const QJsonArray lines = order.value(u"spiderContentList"_s).toArray();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).toObject().value(u"serviceName"_s), QJsonValue(u"handle_paint"_s));
        QCOMPARE(lines.at(0).toObject().value(u"serviceNum"_s), QJsonValue(2));
        QCOMPARE(lines.at(1).toObject().value(u"serviceName"_s), QJsonValue(u"roof_both"_s));
        const QJsonObject prepay = screen->requests(prepayPath).value(0).json;
        QCOMPARE(prepay.value(u"payMoney"_s).toString(), u"1040.00"_s);
        QCOMPARE(prepay.value(u"goldNum"_s).toInt(), 20);
        QCOMPARE(prepay.value(u"payType"_s).toInt(), 1);
    }

    // Coins pay what the series allows, never more than the order: the order the server makes
    // asks what the screen showed, and is paid at it, its coins spent once.
    void coinsMayPayItAll()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::doorKnob);
        chooseTypeAndStore(0);
        paymentChannelCell *coins = paymentRow(PaymentChannelStyleGold);
        QVERIFY(coins);
        QCOMPARE(coins->deductionGoldNumber(), 20);
        tapPayment(PaymentChannelStyleGold);
        tapPayment(PaymentChannelStyleAlipay);
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：60.00 元"_s);
        tapPart(VMSprayPartCode::doorKnob);
        QCOMPARE(coins->deductionGoldNumber(), 20);
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：140.00 元"_s);
        addPhotos();
        payAndCheckTheServer(u"140.00"_s, 20);
    }

    // The coins follow the series' allowance, and the chosen parts its prices.
    void coinsFollowTheSeries()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::doorKnob);
        chooseTypeAndStore(0);
        tapPayment(PaymentChannelStyleGold);
        tapPayment(PaymentChannelStyleAlipay);
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：60.00 元"_s);
        spray->pickCell()->chooseCarModel();
        QVERIFY(chooseSeries(bmw3));
        const paymentChannelCell *gold = paymentRow(PaymentChannelStyleGold);
        QVERIFY(gold);
        QCOMPARE(gold->deductionGoldNumber(), 50);
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：78.00 元"_s);
        tapPart(VMSprayPartCode::doorKnob);
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：206.00 元"_s);
        QCOMPARE(spray->goldNum(), 50);
        addPhotos();
        payAndCheckTheServer(u"206.00"_s, 50);
    }

    // An order made holds its coins until it is paid or closed: once its sheet is cancelled the
    // coins offered are what is left, so choices changed afterwards make an order the server
    // takes, paid at what the screen showed, without coins it no longer has.
    void coinsHeldByAnUnpaidOrderAreNotOfferedAgain()
    {
        QVERIFY(screen->state().members().spendCoins(userNumber, 460)); // 60 left
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::doorKnob);
        addPhotos();
        chooseTypeAndStore(0);
        tapPayment(PaymentChannelStyleGold);
        tapPayment(PaymentChannelStyleAlipay);
        QCOMPARE(spray->form().userGoldNumber(), 60);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(messages().contains(u"创建订单失败，请重试"_s), standinWait);
        QTRY_COMPARE_WITH_TIMEOUT(screen->state().members().heldCoins(userNumber), 20, standinWait);
        // The same choices make the order made, which may spend the coins it holds.
        QCOMPARE(spray->form().userGoldNumber(), 60);

        spray->pickCell()->chooseCarModel();
        QVERIFY(chooseSeries(bmw3));
        QCOMPARE(spray->form().userGoldNumber(), 40);
        addPhotos();
        // 宝马3系 takes 50 coins or none: the 40 left are not offered.
        QCOMPARE(spray->goldNum(), 0);
        QCOMPARE(spray->totalPriceLabel()->text(), u"总价：128.00 元"_s);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen.nav()->viewControllers().size(), 1, standinWait);
        QVERIFY(messages().contains(u"创建订单成功"_s));
        QVERIFY(!messages().contains(u"虚拟币余额不足"_s));
        QCOMPARE(orders().size(), 2);
        static const QRegularExpression tradeNo(u"out_trade_no=\"([^\"]*)\""_s);
        const QString orderId = tradeNo.match(AlipayClient::shared().receivedOrders().constLast()).captured(1);
        QTRY_VERIFY_WITH_TIMEOUT(screen->state().payableOrders().isPaid(orderId), standinWait);
        const std::optional<PayableOrder> order = screen->state().payableOrders().find(orderId);
        QCOMPARE(Money::yuanText(order->paidFen), u"128.00"_s);
        QCOMPARE(order->goldNum, 0);
        QCOMPARE(standinCoins(), 60);
        QCOMPARE(screen->state().members().heldCoins(userNumber), 20);
    }

    // A cancelled payment keeps the screen; paying again pays the same order.
    void aRetryPaysTheSameOrder()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::leftMirror);
        addPhotos();
        chooseTypeAndStore(0);
        // The payment rows lie in their rows, the coin row's off screen: none over the picker.
        const QList<paymentChannelCell *> payments = spray->paymentArray();
        QVERIFY(TestSupport::shownOnlyInTheirRows({payments.cbegin(), payments.cend()}, table()));
        tapPayment(PaymentChannelStyleAlipay);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(messages().contains(u"创建订单失败，请重试"_s), standinWait);
        QCOMPARE(screen.nav()->topViewController(), spray.data());

        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen.nav()->viewControllers().size(), 1, standinWait);
        QVERIFY(messages().contains(u"创建订单成功"_s));
        QCOMPARE(orders().size(), 1);
        QCOMPARE(AlipayClient::shared().receivedOrders().size(), 2);
    }

    // Undoing an earlier choice takes the later steps away; name, phone and the check
    // boxes keep their values for when they come back.
    void undoingKeepsWhatWasTyped()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::g);
        chooseTypeAndStore(0);
        spray->nameField()->setText(u"李四"_s);
        spray->phoneNumberField()->setText(u"13700000000"_s);
        tapPayment(PaymentChannelStyleWechat);
        QTest::mouseClick(spray->serviceAtHomeCheckBox(), Qt::LeftButton);

        // The chosen type opens again: store, contact, payment and pay button go.
        tap(sprayCarViewController::sectionTypes, 0);
        QCOMPARE(sections(), 3);
        QCOMPARE(spray->serviceTypeArray().size(), 2);
        QVERIFY(!spray->serviceTypeArray().at(0)->serviceTypeSelected());
        QVERIFY(!spray->chosenStore());
        QVERIFY(!spray->payButton());
        QVERIFY(!spray->loadMoreFooter());

        chooseTypeAndStore(1);
        QVERIFY(!spray->payButton());
        tapPayment(PaymentChannelStyleAlipay);
        QCOMPARE(spray->nameField()->text(), u"李四"_s);
        QCOMPARE(spray->phoneNumberField()->text(), u"13700000000"_s);
        QVERIFY(spray->serviceAtHomeCheckBox()->on());
        QVERIFY(!spray->serviceAtNightCheckBox()->on());

        // The chosen store: back to the list, the payment gone.
        tap(sprayCarViewController::sectionStores, 0);
        QCOMPARE(sections(), 4);
        QVERIFY(!spray->payButton());
        QVERIFY(spray->loadMoreFooter());
        QTRY_VERIFY(table()->numberOfRowsInSection(sprayCarViewController::sectionStores) > 1);
        tap(sprayCarViewController::sectionStores, 1);
        QCOMPARE(sections(), 6);

        // The last part goes: everything after the picker goes with it.
        tapPart(VMSprayPartCode::g, std::nullopt);
        QCOMPARE(sections(), 1);
        QVERIFY(spray->selectedServiceAarray().isEmpty());
        QVERIFY(!spray->chosenStore());
        QVERIFY(!spray->payButton());
        QCOMPARE(spray->pickCell()->serviceTotalCostLabel()->text(), u"总计：0.00"_s);
        QCOMPARE(spray->nameField()->text(), u"李四"_s);
        QVERIFY(spray->serviceAtHomeCheckBox()->on());
    }

    // A part without its photo stops the order with the part's name.
    void aMissingPhotoStopsTheOrder()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::i);
        chooseTypeAndStore(0);
        tapPayment(PaymentChannelStyleAlipay);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        auto *alert = qobject_cast<AlertController *>(spray->presentedViewController());
        QVERIFY(alert);
        QCOMPARE(alert->message(), u"请上传\" 车顶 \"的受损照片"_s);
        QCOMPARE(alertTitles(), QStringList{u"确认"_s});
        QVERIFY(orders().isEmpty());
    }

    // The server down while a damage photo goes: the photo is marked, "重新上传" sends it
    // again once the server is back, and the order goes with its paths.
    void aFailedDamagePhotoIsMarkedAndSentAgain()
    {
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::i);
        screen->setReply(u"uploadImage"_s, StandinReply::raw({}, "text/plain", 503));
        sparyServiceCell *row = spray->selectedServiceAarray().constFirst();
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::darkRed);
        row->didFinishPickingMediaWithInfo(nullptr, photo);
        table()->scrollToRowAtIndexPath({sprayCarViewController::sectionPhotos, 0});
        QTRY_VERIFY(row->retryButton()->isVisible());
        QCOMPARE(row->retryButton()->text(), u"重新上传"_s);
        QCOMPARE(row->photo().pixelColor(5, 5), QColor(Qt::darkRed));

        screen->reset();
        QTest::mouseClick(row->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!row->thumbImagePath().isEmpty());
        QVERIFY(row->retryButton()->isHidden());
        chooseTypeAndStore(0);
        tapPayment(PaymentChannelStyleWechat);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(spray->payButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(orders().size(), 1, standinWait);
        const QJsonArray lines = orders().constFirst().json.value(u"spiderContentList"_s).toArray();
        QCOMPARE(lines.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(screen.nav()->viewControllers().size(), 1, standinWait);
    }

    // On a slow network the first store page may come after the type is chosen: it shows then.
    void storesArrivingAfterTheTypeShow()
    {
        screen->holdReplies(u"sprayStoreList"_s);
        logIn();
        QVERIFY(open(langyi));
        tapPart(VMSprayPartCode::doorKnob);
        tap(sprayCarViewController::sectionTypes, 0);
        QCOMPARE(sections(), 4);
        QTRY_COMPARE_WITH_TIMEOUT(screen->heldReplyCount(u"sprayStoreList"_s), 1, standinWait);
        QCOMPARE(table()->numberOfRowsInSection(sprayCarViewController::sectionStores), 0);
        screen->releaseReplies(u"sprayStoreList"_s);
        QTRY_VERIFY_WITH_TIMEOUT(table()->numberOfRowsInSection(sprayCarViewController::sectionStores) > 0,
                                 standinWait);
    }

    // Parts before a series, the thirteenth part, and the cancelled alert are taken back.
    void refusedParts()
    {
        spray = new sprayCarViewController;
        screen.nav()->pushViewController(spray, false);
        QTRY_VERIFY(qobject_cast<TNCarBrandSelectOfBrandViewController *>(screen.nav()->topViewController()));
        screen.nav()->popViewControllerAnimated(false);
        ImageButton *roof = spray->pickCell()->bodySideView(VMSprayPartPage::TopSide)->button(VMSprayPartCode::i);
        roof->click();
        QVERIFY(messages().contains(u"请您选择一个车型..."_s));
        QVERIFY(!roof->isSelected());

        spray->pickCell()->chooseCarModel();
        QVERIFY(chooseSeries(langyi));
        tapPart(VMSprayPartCode::doorKnob, std::nullopt);
        QVERIFY(qobject_cast<AlertController *>(spray->presentedViewController())->tapButton(u"取消"_s));
        QCOMPARE(spray->pickCell()->otherAreaView()->doorKnobCountLabel()->text(), u"0"_s);

        const QList<VMSprayPartCode> twelve{VMSprayPartCode::a,  VMSprayPartCode::a1, VMSprayPartCode::a2,
                                            VMSprayPartCode::b,  VMSprayPartCode::b1, VMSprayPartCode::b2,
                                            VMSprayPartCode::i,  VMSprayPartCode::h,  VMSprayPartCode::g,
                                            VMSprayPartCode::e1, VMSprayPartCode::f1, VMSprayPartCode::c1};
        for (VMSprayPartCode code : twelve)
            tapPart(code);
        QCOMPARE(spray->selectedServiceAarray().size(), 12);
        ImageButton *skirt = spray->pickCell()->bodySideView(VMSprayPartPage::LeftSide)->button(VMSprayPartCode::j1);
        skirt->click();
        QVERIFY(messages().contains(u"您最多只能添加12项服务！"_s));
        QVERIFY(!skirt->isSelected());
        QCOMPARE(spray->selectedServiceAarray().size(), 12);
    }

    void leavingWhileItMoves_data()
    {
        QTest::addColumn<Moving>("moving");
        QTest::newRow("series picker going, refused series") << Moving::SeriesRefused;
        QTest::newRow("part pages sliding") << Moving::PartPages;
        QTest::newRow("check box ticking") << Moving::CheckBox;
    }

    // Animations on: the screen goes while something of it still moves. Nothing it started
    // runs into it afterwards.
    void leavingWhileItMoves()
    {
        QFETCH(Moving, moving);
        std::optional<TestSupport::AnimationsOn> animations;
        if (moving == Moving::SeriesRefused) {
            // The picker slides away while the refusal takes the screen away too.
            screen->setReply(u"sparyContent"_s, StandinReply::failure(u"暂无该车系的价格"_s));
            animations.emplace();
            spray = new sprayCarViewController;
            screen.nav()->pushViewController(spray, false);
            QVERIFY(answerSeriesPicker(langyi));
        } else {
            logIn();
            QVERIFY(open(langyi));
            if (moving == Moving::CheckBox) {
                tapPart(VMSprayPartCode::doorKnob);
                chooseTypeAndStore(0);
                tapPayment(PaymentChannelStyleAlipay);
            }
            animations.emplace();
            if (moving == Moving::PartPages)
                spray->pickCell()->scrollToPage(3, true);
            else
                QTest::mouseClick(spray->serviceAtNightCheckBox(), Qt::LeftButton);
            screen.nav()->popViewControllerAnimated(true);
        }
        QTRY_VERIFY(!spray);
        QVERIFY(TestSupport::waitUntilStill());
        QCOMPARE(screen.nav()->viewControllers(), QList<Screen *>{screen.root()});
    }

    void aRefusedSeriesLeavesTheScreen()
    {
        screen->setReply(u"sparyContent"_s, StandinReply::failure(u"暂无该车系的价格"_s));
        spray = new sprayCarViewController;
        screen.nav()->pushViewController(spray, false);
        QVERIFY(answerSeriesPicker(u"99999"_s));
        QTRY_VERIFY(messages().contains(u"暂无该车系的价格"_s));
        QTRY_VERIFY(!spray);
        QCOMPARE(screen.nav()->viewControllers().size(), 1);
    }
};

VELMORA_TEST_MAIN(SprayCarScreenTest)
#include "tst_spray_car_screen.moc"
