#include "core/app/AppDelegate.h"
#include "core/app/HomeEntries.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/payment/paymentChannelCell.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/TruncatingLabel.h"
#include "services/ServicesRegistration.h"
#include "services/VMCarStoreList.h"
#include "services/VMFilterStoreView.h"
#include "services/washCarViewController.h"
#include "services/washServiceListCell.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/RJPopViewContainer.h"
#include "ui/RetryStateView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString userNumber = u"13800138000"_s; // 520 coins in the stand-in's demo
const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;

// The stand-in's catalogue: 标准洗车 WS01 ￥25 (5 coins), 精致洗车 WS02 ￥45 (10 coins),
// 玻璃水加注 WS07 ￥10 (10 coins).
constexpr int standardWash = 0;
constexpr int fineWash = 1;
constexpr int screenWash = 6;

enum PaymentRowIndex { AlipayRow = 0, WeChatRow = 1, CoinRow = 2 };

// What moves when the user goes back.
enum class Moving { ServicesIn, ServicesOut, BackToServices, BackToStores, FilterIn, ChannelOut };

} // namespace

// The car-wash order as the user meets it: pushed on a real stack, against the
// in-process stand-in and the payment apps' stand-ins.
class WashCarScreenTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    AppDelegate appDelegate;
    QPointer<washCarViewController> wash;

    TableView *table() const { return wash->tableView(); }
    QStringList messages() const { return screen.messages(); }

    void logIn()
    {
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(true);
    }

    // Pushes the screen and waits for its services and their confirm button.
    bool open()
    {
        wash = new washCarViewController;
        screen.nav()->pushViewController(wash, false);
        return QTest::qWaitFor([this] { return wash->confirmButton() != nullptr && takesTouches(); }, 10000);
    }

    bool takesTouches() const { return !table()->testAttribute(Qt::WA_TransparentForMouseEvents); }

    // A tap on a row, once the table takes touches again.
    void tap(int section, int row)
    {
        QTRY_VERIFY(takesTouches());
        QVERIFY(row < table()->numberOfRowsInSection(section));
        table()->selectRowAtIndexPath({section, row});
    }

    // Services chosen and confirmed, the first store chosen: at the payment step.
    void goToPayment(const QList<int> &services)
    {
        for (int service : services)
            tap(0, service);
        QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(wash->form().step(), VMWashStepStores);
        QTRY_VERIFY(table()->numberOfRowsInSection(1) > 0);
        QVERIFY(wash->loadMoreFooter());
        tap(1, 0);
        QTRY_COMPARE(wash->form().step(), VMWashStepPayment);
        QTRY_VERIFY(takesTouches());
    }

    void chooseChannel(PaymentRowIndex row)
    {
        tap(2, row);
        QTRY_COMPARE(wash->form().step(), VMWashStepReady);
        QVERIFY(wash->payButton());
    }

    QList<StandinRequest> orders() const { return screen->requests(u"createWashCarOrder"_s); }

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

    // The whole way: two services, a store, coins, WeChat Pay. The order carries the
    // choices with their kinds; the payment pays the amount they make.
    void orderPaidByWeChat()
    {
        logIn();
        QVERIFY(open());
        QCOMPARE(screen.nav()->navigationBar()->title(), u"卓洗车"_s);
        QCOMPARE(table()->numberOfRowsInSection(0), 7);
        goToPayment({standardWash, fineWash});
        // Two services, a store and three channels, each card 8 points in from both edges.
        QCOMPARE(screen.shownCardCount(), 6);
        QCOMPARE(screen.cardsOffInset(), QList<QRect>());
        QCOMPARE(table()->numberOfRowsInSection(0), 2);
        QCOMPARE(table()->numberOfRowsInSection(1), 1);
        QCOMPARE(table()->numberOfRowsInSection(2), 3);
        const paymentChannelCell *coins = wash->paymentChannelArray().at(2);
        QCOMPARE(coins->paymentChannelNameLabel()->text(), u"您还剩余 520 个虚拟币"_s);
        tap(2, CoinRow);
        QVERIFY(wash->form().coinsChosen());
        chooseChannel(WeChatRow);
        QCOMPARE(table()->numberOfRowsInSection(2), 2);
        QCOMPARE(wash->totalPriceLabel()->text(), u"总价：60.00 元"_s);

        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.nav()->viewControllers().size(), 1);
        QVERIFY(messages().contains(u"洗车订单创建成功！"_s));

        QCOMPARE(orders().size(), 1);
        const QJsonObject order = orders().constFirst().json;
        QCOMPARE(order.keys().size(), 6);
        QVERIFY(order.value(u"carStoreId"_s).isString());
        QVERIFY(!order.value(u"carStoreId"_s).toString().isEmpty());
        QVERIFY(order.value(u"longitude"_s).isString());
        QVERIFY(order.value(u"latitude"_s).isString());
        QCOMPARE(order.value(u"mobileNo"_s), QJsonValue(userNumber));
        QVERIFY(order.value(u"goldNum"_s).isDouble());
        QCOMPARE(order.value(u"goldNum"_s).toInt(), 10);
        const QJsonArray contents = order.value(u"washOrderContentBeans"_s).toArray();
        QCOMPARE(contents.size(), 2);
        QCOMPARE(contents.at(0).toObject(),
                 (QJsonObject{{u"washOrderContentNum"_s, 1}, {u"washOrderContentId"_s, u"WS01"_s}}));
        QCOMPARE(contents.at(1).toObject().value(u"washOrderContentId"_s), QJsonValue(u"WS02"_s));
        const QJsonObject prepay = screen->requests(prepayPath).value(0).json;
        QCOMPARE(prepay.value(u"payMoney"_s).toString(), u"60.00"_s);
        QCOMPARE(prepay.value(u"goldNum"_s).toInt(), 10);
        QCOMPARE(prepay.value(u"payType"_s).toInt(), 0);
    }

    // A description too long for its row ends with "…" before the coin text, or before
    // the list price when the service takes no coins; a short one shows whole.
    void serviceDescriptionsEndBeforeTheCoins()
    {
        QVERIFY(open());
        int cut = 0;
        for (int row = 0; row < table()->numberOfRowsInSection(0); ++row) {
            table()->scrollToRowAtIndexPath({0, row});
            const auto *cell = qobject_cast<washServiceListCell *>(table()->cellForRowAtIndexPath({0, row}));
            QVERIFY(cell);
            const TruncatingLabel *description = cell->serviceDescrition();
            const QLabel *next =
                cell->goldToMoneyLabel()->isHidden() ? cell->serviceOriginalPrice() : cell->goldToMoneyLabel();
            QVERIFY(description->geometry().right() < next->x());
            const QString shown = description->shownText();
            if (shown != description->text()) {
                ++cut;
                QVERIFY(shown.endsWith(u'…'));
                QVERIFY(description->text().startsWith(shown.chopped(1)));
            }
        }
        QVERIFY(cut > 0); // the demo has long descriptions
        QCOMPARE(screen.cardsOffInset(), QList<QRect>());
    }

    // A cancelled payment leaves the screen ready; paying again pays the same order.
    void aRetryPaysTheSameOrder()
    {
        logIn();
        QVERIFY(open());
        goToPayment({fineWash});
        chooseChannel(AlipayRow);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_VERIFY(messages().contains(u"创建订单失败，请重试"_s));
        QCOMPARE(wash->form().step(), VMWashStepReady);

        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.nav()->viewControllers().size(), 1);
        QVERIFY(messages().contains(u"创建订单成功"_s));
        QCOMPARE(orders().size(), 1);
    }

    // A balance that pays the coins once but not twice: the order made holds them, so the
    // balance read again after a cancel is short of them. They are still this order's to spend:
    // the coins stay chosen, the total stays, and the retry pays the same order with the same
    // coins, once.
    void aRetryKeepsTheCoinsItsOrderHolds_data()
    {
        QTest::addColumn<PaymentRowIndex>("channel");
        QTest::addColumn<QString>("unpaid");
        QTest::newRow("WeChat") << WeChatRow << u"支付未成功，请重试！"_s;
        QTest::newRow("Alipay") << AlipayRow << u"创建订单失败，请重试"_s;
    }

    void aRetryKeepsTheCoinsItsOrderHolds()
    {
        QFETCH(PaymentRowIndex, channel);
        QFETCH(QString, unpaid);
        DemoState &state = screen->state();
        QVERIFY(state.members().spendCoins(userNumber, 505)); // 15 left: 精致洗车 takes 10
        const qsizetype ordersBefore = state.records().rowsOf(u"washOrder"_s, userNumber).size();
        const auto coinRow = [this] {
            return wash->paymentChannelArray().at(CoinRow)->paymentChannelNameLabel()->text();
        };
        logIn();
        QVERIFY(open());
        goToPayment({fineWash});
        QTRY_COMPARE(coinRow(), u"您还剩余 15 个虚拟币"_s);
        tap(2, CoinRow);
        chooseChannel(channel);
        QCOMPARE(wash->totalPriceLabel()->text(), u"总价：35.00 元"_s);

        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        const qsizetype balanceReads = screen->requests(u"memberInfo"_s).size();
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_VERIFY(messages().contains(unpaid));
        QCOMPARE(state.members().heldCoins(userNumber), 10);
        // The balance read again (5 free) arrives: the order's own 10 are still on offer.
        QTRY_VERIFY(screen->requests(u"memberInfo"_s).size() > balanceReads);
        QTRY_COMPARE(coinRow(), u"您还剩余 15 个虚拟币"_s);
        QVERIFY(wash->form().coinsChosen());
        QCOMPARE(wash->totalPriceLabel()->text(), u"总价：35.00 元"_s);

        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTRY_VERIFY(wash->payButton()->isEnabled());
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.nav()->viewControllers().size(), 1);
        QCOMPARE(orders().size(), 1);
        const QList<QJsonObject> made = state.records().rowsOf(u"washOrder"_s, userNumber);
        QCOMPARE(made.size(), ordersBefore + 1);
        const QString orderId = made.constLast().value(u"id"_s).toString();
        QTRY_VERIFY(state.payableOrders().isPaid(orderId));
        QCOMPARE(state.payableOrders().find(orderId)->paidFen, 3500);
        QCOMPARE(state.payableOrders().find(orderId)->goldNum, 10);
        QCOMPARE(state.members().coins(userNumber), 5);
        QCOMPARE(state.members().heldCoins(userNumber), 0);
        QCOMPARE(PaidTrades::paymentsToReturn(state), QList<QJsonObject>());
    }

    // The coins row offers what can be spent: an order made holds its coins, and one the shop
    // closed gives them back. A payment the server or the payment service refuses because the
    // order is closed says so, and the order is forgotten: the next tap makes a new one, which
    // is paid, once, spending its coins once.
    void anOrderClosedMeanwhileIsForgotten_data()
    {
        QTest::addColumn<PaymentRowIndex>("channel");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<QString>("paid");
        QTest::newRow("WeChat") << WeChatRow << u"支付未成功，请重试！"_s << u"洗车订单创建成功！"_s;
        QTest::newRow("Alipay") << AlipayRow << u"创建订单失败，请重试"_s << u"创建订单成功"_s;
    }

    void anOrderClosedMeanwhileIsForgotten()
    {
        QFETCH(PaymentRowIndex, channel);
        QFETCH(QString, unpaid);
        QFETCH(QString, paid);
        qint64 now = 1000000;
        CoinHolds::setClock([&now] { return now; });
        const auto restoreClock = qScopeGuard([] { CoinHolds::setClock({}); });
        const auto coinRow = [this] {
            return wash->paymentChannelArray().at(CoinRow)->paymentChannelNameLabel()->text();
        };
        logIn();
        QVERIFY(open());
        goToPayment({fineWash});
        tap(2, CoinRow);
        chooseChannel(channel);
        QCOMPARE(coinRow(), u"您还剩余 520 个虚拟币"_s);
        const auto pay = [this](PaymentOutcome outcome) {
            AlipayClient::shared().setScriptedOutcome(outcome);
            WeChatClient::shared().setScriptedOutcome(outcome);
            QTRY_VERIFY(wash->payButton()->isEnabled());
            QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        };
        pay(PaymentOutcome::Cancelled);
        QTRY_VERIFY(messages().contains(unpaid));
        // The order holds 10 of the 520; for these choices they are still the order's to spend.
        QTRY_COMPARE(screen->state().members().heldCoins(userNumber), 10);
        QCOMPARE(coinRow(), u"您还剩余 520 个虚拟币"_s);
        QCOMPARE(orders().size(), 1);

        // Left on the screen past the coin hold: the shop closes the order.
        now += CoinHolds::holdTime().count();
        pay(PaymentOutcome::Paid);
        QTRY_VERIFY(messages().contains(u"订单已关闭"_s));
        QTRY_COMPARE(coinRow(), u"您还剩余 520 个虚拟币"_s);
        QCOMPARE(orders().size(), 1);
        QCOMPARE(screen.nav()->topViewController(), wash.data());

        pay(PaymentOutcome::Paid);
        QTRY_COMPARE(screen.nav()->viewControllers().size(), 1);
        QVERIFY(messages().contains(paid));
        QCOMPARE(orders().size(), 2);
        DemoState &state = screen->state();
        const QList<QJsonObject> closed = state.records().rows(CoinHolds::closedKind);
        QCOMPARE(closed.size(), 1);
        const QString closedId = closed.constFirst().value(u"id"_s).toString();
        QVERIFY(!state.payableOrders().isPaid(closedId));
        static const QRegularExpression tradeNo(u"out_trade_no=\"([^\"]*)\""_s);
        const QString paidId = channel == AlipayRow
            ? tradeNo.match(AlipayClient::shared().receivedOrders().constLast()).captured(1)
            : state.payableOrders().findByPrepayId(WeChatClient::shared().sentRequests().constLast().prepayId)->orderNo;
        QVERIFY(paidId != closedId);
        QTRY_VERIFY(state.payableOrders().isPaid(paidId));
        QCOMPARE(state.payableOrders().find(paidId)->paidFen, 3500);
        QTRY_COMPARE(state.members().coins(userNumber), 510);
        QCOMPARE(state.members().heldCoins(userNumber), 0);
        QCOMPARE(PaidTrades::paymentsToReturn(state), QList<QJsonObject>());
    }

    // The app's price is not the stand-in's: the payment of an amount it did not price
    // is refused, and the user stays with his choices.
    // A price list that says less than the server asks: the order the server makes is paid
    // at its own amount, which the sheet shows, never at the figure the screen worked out.
    void aTamperedAmountPaysTheServersAmount()
    {
        QJsonObject cheap{{u"washServiceNo"_s, u"WS02"_s},
                          {u"washServiceName"_s, u"精致洗车"_s},
                          {u"washPresentMarketPrice"_s, u"1.00"_s},
                          {u"goldNum"_s, 0}};
        screen->setReply(u"washServiceList"_s, StandinReply::success(QJsonArray{cheap}));
        logIn();
        QVERIFY(open());
        goToPayment({0});
        chooseChannel(AlipayRow);
        QCOMPARE(wash->totalPriceLabel()->text(), u"总价：1.00 元"_s);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.nav()->viewControllers().size(), 1);
        const QStringList paid = AlipayClient::shared().receivedOrders();
        QCOMPARE(paid.size(), 1);
        QVERIFY(paid.constFirst().contains(u"total_fee=\"45.00\""_s));
        static const QRegularExpression tradeNo(u"out_trade_no=\"([^\"]*)\""_s);
        const QString orderId = tradeNo.match(paid.constFirst()).captured(1);
        QTRY_VERIFY(screen->state().payableOrders().isPaid(orderId));
        QCOMPARE(screen->state().payableOrders().find(orderId)->paidFen, 4500);
    }

    // A refused order says the server's reason, which a retry would not mend.
    void aRefusedOrderSaysWhy()
    {
        screen->setReply(u"createWashCarOrder"_s, StandinReply::failure(u"虚拟币余额不足"_s));
        logIn();
        QVERIFY(open());
        goToPayment({screenWash});
        chooseChannel(AlipayRow);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_VERIFY(messages().contains(u"虚拟币余额不足"_s));
        QCOMPARE(screen.nav()->topViewController(), wash.data());
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
    }

    // Coins that cover the whole price: the order is made and nothing is paid.
    void coinsCoveringThePrice()
    {
        logIn();
        QVERIFY(open());
        goToPayment({screenWash});
        tap(2, CoinRow);
        chooseChannel(AlipayRow);
        QCOMPARE(wash->totalPriceLabel()->text(), u"总价：0.00 元"_s);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.nav()->viewControllers().size(), 1);
        QVERIFY(messages().contains(u"创建订单成功"_s));
        QCOMPARE(orders().constFirst().json.value(u"goldNum"_s).toInt(), 10);
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
    }

    // A tap on a chosen row goes back to its step; the coins go back into the total.
    void goingBack()
    {
        logIn();
        QVERIFY(open());
        goToPayment({standardWash, fineWash});
        tap(2, CoinRow);
        chooseChannel(AlipayRow);
        QCOMPARE(wash->totalPriceLabel()->text(), u"总价：60.00 元"_s);
        // The chosen channel: back to the three payment rows, the coins still chosen.
        tap(2, 0);
        QTRY_COMPARE(wash->form().step(), VMWashStepPayment);
        QVERIFY(!wash->payButton());
        QVERIFY(wash->form().coinsChosen());
        // The chosen store: the coins are given back.
        tap(1, 0);
        QTRY_COMPARE(wash->form().step(), VMWashStepStores);
        QVERIFY(!wash->form().coinsChosen());
        QCOMPARE(wash->form().total().amountFen, 7000);
        QCOMPARE(wash->storeList()->currentPage(), 1);
        QTRY_VERIFY(wash->loadMoreFooter());
        // A chosen service leaves the order.
        tap(0, 1);
        QTRY_COMPARE(wash->form().step(), VMWashStepServices);
        QCOMPARE(wash->form().chosenServiceIndexes(), QList<int>{standardWash});
        QTRY_VERIFY(wash->confirmButton());
        QVERIFY(!wash->loadMoreFooter());
    }

    void failedServiceListOffersARetry_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("refused") << StandinReply::failure(u"系统繁忙"_s);
        QTest::newRow("server down") << StandinReply::raw("", "text/plain", 503);
    }

    // Without services there is nothing to choose: the empty screen says so and offers
    // "点击重试", which asks for the whole first load again: the services with their
    // confirm button and the stores, and the coin balance that failed with them.
    void failedServiceListOffersARetry()
    {
        QFETCH(StandinReply, reply);
        logIn();
        screen->setReply(u"washServiceList"_s, reply);
        screen->setReply(u"memberInfo"_s, reply);
        wash = new washCarViewController;
        screen.nav()->pushViewController(wash, false);
        QTRY_VERIFY(messages().contains(u"请稍后再试"_s));
        QTRY_COMPARE(screen->requests(u"memberInfo"_s).size(), 1);
        QTRY_COMPARE(wash->helper()->pendingCount(), 0);
        QCOMPARE(table()->numberOfRowsInSection(0), 0);
        QVERIFY(!wash->confirmButton());
        QVERIFY(screen->requests(VMCarStoreList::washEndpoint()).isEmpty());
        QVERIFY(wash->retryView()->isVisible());
        QCOMPARE(wash->retryView()->messageLabel()->text(), u"请稍后再试"_s);
        QCOMPARE(wash->form().userGoldNumber(), 0);

        screen->reset();
        QTest::mouseClick(wash->retryView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(wash->confirmButton());
        QVERIFY(!wash->retryView()->isVisible());
        QCOMPARE(table()->numberOfRowsInSection(0), 7);
        QTRY_COMPARE(screen->requests(VMCarStoreList::washEndpoint()).size(), 1);
        QTRY_COMPARE(wash->form().userGoldNumber(), 520);
    }

    void theHomeScreenOpensIt()
    {
        QVERIFY(HomeEntries::carWash().open(screen.root()));
        QVERIFY(qobject_cast<washCarViewController *>(screen.nav()->topViewController()));
    }

    void confirmWithoutAService()
    {
        QVERIFY(open());
        QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(messages().contains(u"请至少选择一项服务"_s));
        QCOMPARE(wash->form().step(), VMWashStepServices);
    }

    // Without a user there is no coin row, and paying asks him to log in first.
    void payingAsksForALogin()
    {
        QVERIFY(open());
        goToPayment({fineWash});
        QCOMPARE(table()->numberOfRowsInSection(2), 2);
        // The coin row, short of coins, is nowhere: not over the chosen service either.
        const QList<paymentChannelCell *> payments = wash->paymentChannelArray();
        QVERIFY(TestSupport::shownOnlyInTheirRows({payments.cbegin(), payments.cend()}, table()));
        QVERIFY(!payments.at(CoinRow)->isVisible());
        chooseChannel(AlipayRow);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<loginViewController *>(screen.nav()->topViewController()));
        QVERIFY(orders().isEmpty());
    }

    void weChatMissing()
    {
        logIn();
        QVERIFY(open());
        goToPayment({fineWash});
        chooseChannel(WeChatRow);
        WeChatClient::shared().setAppInstalled(false);
        QTest::mouseClick(wash->payButton(), Qt::LeftButton);
        auto *alert = qobject_cast<AlertController *>(wash->presentedViewController());
        QVERIFY(alert);
        QCOMPARE(alert->message(), u"您还没有安装微信！"_s);
        QVERIFY(orders().isEmpty());
    }

    // The filter narrows the list from page 1; load more asks for the next page.
    void filterAndLoadMore()
    {
        QVERIFY(open());
        tap(0, standardWash);
        QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(wash->form().step(), VMWashStepStores);
        QTRY_VERIFY(wash->filterButton());
        QTRY_VERIFY(takesTouches());
        // The first page has been asked for and has arrived before the next is asked.
        QTRY_VERIFY(table()->numberOfRowsInSection(1) > 0);
        QCOMPARE(screen->requests(VMCarStoreList::washEndpoint()).size(), 1);
        wash->loadMoreData();
        QTRY_COMPARE(screen->requests(VMCarStoreList::washEndpoint()).size(), 2);
        QCOMPARE(screen->requests(VMCarStoreList::washEndpoint()).constLast().json.value(u"pageno"_s).toInt(), 2);

        QTest::mouseClick(wash->filterButton(), Qt::LeftButton);
        VMFilterStoreView *sheet = nullptr;
        QTRY_VERIFY((sheet = screen.window()->findChild<VMFilterStoreView *>()));
        sheet->reputaionButton()->click();
        sheet->confirmButton()->click();
        QTRY_COMPARE(screen->requests(VMCarStoreList::washEndpoint()).size(), 3);
        const QJsonObject filtered = screen->requests(VMCarStoreList::washEndpoint()).constLast().json;
        QCOMPARE(filtered.value(u"pageno"_s).toInt(), 1);
        QCOMPARE(filtered.value(u"areaId"_s), QJsonValue(u"0"_s));
        QCOMPARE(filtered.value(u"condition"_s), QJsonValue(0));
        QTRY_VERIFY(!screen.window()->findChild<VMFilterStoreView *>());
    }

    void leavingWhileAStepMoves_data()
    {
        QTest::addColumn<Moving>("moving");
        QTest::newRow("services coming in") << Moving::ServicesIn;
        QTest::newRow("unchosen services leaving") << Moving::ServicesOut;
        QTest::newRow("back to the services") << Moving::BackToServices;
        QTest::newRow("back to the stores") << Moving::BackToStores;
        QTest::newRow("store filter rising") << Moving::FilterIn;
        QTest::newRow("other channel leaving") << Moving::ChannelOut;
    }

    // Animations on: "返回" while rows slide in or out. The screen goes; nothing it started
    // runs into it afterwards.
    void leavingWhileAStepMoves()
    {
        QFETCH(Moving, moving);
        std::optional<TestSupport::AnimationsOn> animations;
        const auto leave = [this] { screen.nav()->popViewControllerAnimated(true); };
        if (moving == Moving::ServicesIn) {
            animations.emplace();
            wash = new washCarViewController;
            screen.nav()->pushViewController(wash, false);
            // The services have arrived; their cascade is about to start.
            connect(table(), &TableView::reloaded, wash, leave, Qt::SingleShotConnection);
        } else {
            QVERIFY(open());
            if (moving == Moving::ServicesOut) {
                tap(0, standardWash);
                animations.emplace();
                QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
            } else if (moving == Moving::BackToServices || moving == Moving::FilterIn) {
                tap(0, standardWash);
                QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
                QTRY_VERIFY(wash->filterButton());
                QTRY_VERIFY(takesTouches());
                animations.emplace();
                if (moving == Moving::FilterIn)
                    QTest::mouseClick(wash->filterButton(), Qt::LeftButton);
                else
                    tap(0, 0);
            } else {
                goToPayment({fineWash});
                animations.emplace();
                tap(moving == Moving::BackToStores ? 1 : 2, 0);
            }
            leave();
        }
        QTRY_VERIFY(!wash);
        QVERIFY(TestSupport::waitUntilStill());
        QCOMPARE(screen.nav()->viewControllers(), QList<Screen *>{screen.root()});
    }

    // The sheet lies over the window: a choice made after the screen went asks for nothing.
    void filterChosenAfterTheScreenWent()
    {
        QVERIFY(open());
        tap(0, standardWash);
        QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(wash->filterButton());
        // What the screen asked for by itself has arrived before the count is taken.
        QTRY_VERIFY(table()->numberOfRowsInSection(1) > 0);
        QTest::mouseClick(wash->filterButton(), Qt::LeftButton);
        QPointer<VMFilterStoreView> sheet;
        QTRY_VERIFY((sheet = screen.window()->findChild<VMFilterStoreView *>()));
        const qsizetype asked = screen->requests(VMCarStoreList::washEndpoint()).size();
        QCOMPARE(asked, 1);

        delete wash.data();
        sheet->confirmButton()->click();
        QTRY_VERIFY(!sheet);
        QCOMPARE(screen->requests(VMCarStoreList::washEndpoint()).size(), asked);
    }
};

VELMORA_TEST_MAIN(WashCarScreenTest)
#include "tst_wash_car_screen.moc"
