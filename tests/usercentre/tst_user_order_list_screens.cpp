/*
 * End-to-end tests of the profile's order lists against the fixture's server. Each menu row must
 * open the generic paged list configured for it. Appointment rows act by order state: choosing a
 * quote reloads in place and refreshes the orders beneath, and paying a deposit through either
 * payment channel ends on the home screen with the server settling the order. Favourites open a
 * car detail. initTestCase registers every module and writes payment settings once; init pushes a
 * fresh profile for each test; and the helpers open a list and tap rows through the list's own row
 * action, while the server's recorded requests show what the app sent.
 */
#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/net/ServerAddress.h"
#include "market/MarketRegistration.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMQuotePriceCell.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"
#include "selling/SellingRegistration.h"
#include "services/ServicesRegistration.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/endpoints/PurchaseOrders.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "usercentre/ProfileMenuEntry.h"
#include "usercentre/UserOrderRowAction.h"
#include "usercentre/UsercentreRegistration.h"
#include "usercentre/userProfileViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// The profile's order lists in the generic list, and their rows' actions, against the stand-in.
class UserOrderListScreensTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    // Installed as the application delegate in initTestCase and again in each init.
    AppDelegate appDelegate;
    // Guarded because the navigation stack owns the profile, and closing the fixture destroys it.
    QPointer<userProfileViewController> profile;
    const QString demoUser = u"13800138000"_s;
    const QString weChatAppId = u"wx0123456789abcdef"_s;
    const QString weChatPrepay = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
    const QString weChatNotice = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
    const QString alipayNotice = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;

    NavigationController *nav() const { return screen.nav(); }

    // Selects the row in section 0 of the profile's table and returns the pushed list once it has
    // stopped loading, or null when the new top is not a list.
    userOperationBaseViewController *openMenuList(int row)
    {
        profile->tableView()->selectRowAtIndexPath({0, row});
        auto *list = qobject_cast<userOperationBaseViewController *>(nav()->topViewController());
        if (list)
            [&] { QTRY_VERIFY(list->currentList()->state() != PagedListView::State::Loading); }();
        return list;
    }

    // The first row of the list whose facts `match`, tapped; false when there is none.
    bool tapRow(userOperationBaseViewController *list, const std::function<bool(const UserOrderRowFacts &)> &match)
    {
        for (const auto &row : list->cellsArray()) {
            if (match(UserOrderRowFacts::fromRow(*row))) {
                // Runs the list's own row action with the row, the navigation controller and the
                // list, without a click, and stops at the first match.
                list->selectedCell()(*row, list->navigationController(), list);
                return true;
            }
        }
        return false;
    }

    // The quote list of the first order whose quotes are in, opened by its row; null when none.
    userOperationBaseViewController *openQuotes(userOperationBaseViewController *list, QString &orderId)
    {
        const bool tapped = tapRow(list, [&orderId](const UserOrderRowFacts &row) {
            // Assigned for every row visited, and the search stops at the first match, so
            // afterwards it holds the matched order's id.
            orderId = row.id;
            // No car yet and state 20 marks an order whose quotes are in.
            return row.carId.isEmpty() && row.orderState == 20;
        });
        auto *quotes = qobject_cast<userOperationBaseViewController *>(nav()->topViewController());
        // Null when no row matched or when the tap left the same list on top.
        return tapped && quotes != list ? quotes : nullptr;
    }

    AlertController *alertOver(Screen *shown) const
    {
        // Null when nothing is presented or when what is presented is not an alert.
        return qobject_cast<AlertController *>(shown->presentedViewController());
    }

private slots:
    void initTestCase()
    {
        registerCore();
        registerMarket();
        registerSelling();
        registerServices();
        registerUsercentre();
        Application::sharedApplication()->setDelegate(&appDelegate);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
        // The whole case fails if the merchant key cannot be written.
        QVERIFY(PaymentTestSettings::writeMerchantKey());
        PaymentTestSettings::write(u"merchant.pem"_s);
    }

    void init()
    {
        screen.open();
        Application::sharedApplication()->setDelegate(&appDelegate);
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        Config::saveUserNo(demoUser);
        Config::saveUserLoinState(true);
        profile = new userProfileViewController;
        // Each test starts with the profile pushed, without animation, above the fixture's root.
        nav()->pushViewController(profile, false);
    }

    void cleanup() { screen.close(); }

    void everyMenuRowOpensItsListAsConfigured()
    {
        const QList<UserOrderListConfiguration> lists = ProfileMenuEntry::orderLists();
        // The menu row index matches the position of its configuration.
        for (int row = 0; row < lists.size(); ++row) {
            userOperationBaseViewController *list = openMenuList(row);
            QVERIFY(list);
            const UserOrderListConfiguration &expected = lists.at(row);
            QCOMPARE(list->titleString(), expected.title);
            QCOMPARE(list->subTitlesArray(), expected.tabTitles);
            QCOMPARE(list->dataReformerssArray(), expected.reformerClassNames);
            // Only the first tab's endpoint is compared, as resolved through
            // ServerAddress::client.
            QCOMPARE(list->subTitleUrlsArray().value(0), ServerAddress::client(expected.endpoints.value(0)));
            QCOMPARE(list->relatedHistoryUrlsArray().size(), expected.historyEndpoints.size());
            // A row action must exist exactly when the configuration asks for one.
            QCOMPARE(bool(list->selectedCell()), expected.rowAction != UserOrderListConfiguration::RowAction::None);
            QVERIFY(list->currentList()->state() != PagedListView::State::Failed);
            // Row height is checked only for lists with a fixed height that already have at least
            // one row.
            if (expected.fixedRowHeight > 0 && !list->cellsArray().isEmpty())
                QCOMPARE(list->heightOfCellBlock()(*list->cellsArray().first(), 0), expected.fixedRowHeight);
            // Back to the profile before the next menu row is opened.
            nav()->popViewControllerAnimated(false);
        }
    }

    void appointmentRowsByState()
    {
        userOperationBaseViewController *list = openMenuList(1);
        QVERIFY(list);
        using Facts = UserOrderRowFacts;
        // Looking for a car: nothing happens.
        QVERIFY(tapRow(list, [](const Facts &row) { return row.carId.isEmpty() && row.orderState == 10; }));
        // Tapping an order still looking for a car must leave the list on top and present nothing.
        QCOMPARE(nav()->topViewController(), list);
        QVERIFY(!list->presentedViewController());
        // An order with a car opens its detail, whatever its state.
        QVERIFY(tapRow(list, [](const Facts &row) { return !row.carId.isEmpty(); }));
        QVERIFY(qobject_cast<VMCarDetailViewController *>(nav()->topViewController()));
        nav()->popViewControllerAnimated(false);
        // Quotes are in: the quote list of the order, a tap asking to confirm the choice.
        QString orderId;
        userOperationBaseViewController *quotes = openQuotes(list, orderId);
        QVERIFY(quotes);
        QCOMPARE(quotes->titleString(), u"报价列表"_s);
        QTRY_COMPARE(quotes->currentList()->state(), PagedListView::State::Rows);
        // The quote list request must carry the id of the tapped order.
        QCOMPARE(screen->requests(u"newCarOrderQuoteList"_s).first().json.value(u"id"_s).toString(), orderId);
        // Chooses the first quote through the list's row action.
        quotes->selectedCell()(*quotes->cellsArray().first(), nav(), quotes);
        AlertController *confirm = alertOver(quotes);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), u"选择报价"_s);
        QVERIFY(confirm->tapButton(u"确认"_s));
        QTRY_COMPARE(screen->requests(u"choiceNewQuote"_s).size(), 1);
        const QJsonObject chosen = screen->requests(u"choiceNewQuote"_s).first().json;
        QCOMPARE(chosen.value(u"mobileNo"_s).toString(), demoUser);
        QVERIFY(!chosen.value(u"id"_s).toString().isEmpty());
        QTRY_COMPARE(screen.messages(), QStringList{u"选择报价成功！"_s});
    }

    // A tap anywhere on a quote, its explanation too, chooses it; the list stays where it is
    // and shows the choice, and the order list beneath is up to date when the user is back.
    void choosingAQuoteKeepsItsPlaceAndUpdatesTheOrders()
    {
        userOperationBaseViewController *list = openMenuList(1);
        QVERIFY(list);
        QString orderId;
        userOperationBaseViewController *quotes = openQuotes(list, orderId);
        QVERIFY(quotes);
        QTRY_COMPARE(quotes->currentList()->state(), PagedListView::State::Rows);
        // Needs at least two quotes, so that scrolling to the last one really moves the list.
        const int last = int(quotes->cellsArray().size()) - 1;
        QVERIFY(last > 0);
        TableView *table = quotes->tableView();
        table->scrollToRowAtIndexPath({0, last});
        const int scrolled = table->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        const auto lastCell = [table, last] {
            return qobject_cast<VMQuotePriceCell *>(table->cellForRowAtIndexPath({0, last}));
        };
        QVERIFY(lastCell());
        QCOMPARE(lastCell()->payStateLabel()->text(), u"未选中"_s);
        QWidget *memo = lastCell()->memoView()->viewport();
        // Clicked through the window at the memo's centre, mapped into window coordinates, so
        // normal hit testing decides who gets the press, as a real tap would.
        QTest::mouseClick(screen.window()->windowHandle(), Qt::LeftButton, {},
                          memo->mapTo(screen.window(), memo->rect().center()));
        AlertController *confirm = alertOver(quotes);
        QVERIFY(confirm);
        // Appointment list requests so far; the count must not change while the quote list is up,
        // and must rise by one after going back.
        const qsizetype asked = screen->requests(u"appointmentOrderList"_s).size();
        // Scrolled to the bottom, the list may have asked for a further page by now; the
        // choice asks the first page again after whatever came before it.
        const qsizetype quotesAsked = screen->requests(u"newCarOrderQuoteList"_s).size();
        QVERIFY(confirm->tapButton(u"确认"_s));
        QTRY_COMPARE(screen.messages(), QStringList{u"选择报价成功！"_s});
        // Looks only at requests made after the choice; if two quote requests came before, only a
        // later one with pageno 1 counts.
        const auto firstPageAskedAgain = [this, quotesAsked] {
            const auto quoteRequests = screen->requests(u"newCarOrderQuoteList"_s);
            for (qsizetype i = quotesAsked; i < quoteRequests.size(); ++i)
                if (quoteRequests.at(i).json.value(u"pageno"_s).toInt() == 1)
                    return true;
            return false;
        };
        QTRY_VERIFY(firstPageAskedAgain());
        // The cell may be missing while the list reloads, so an empty text is compared until it
        // returns.
        QTRY_COMPARE(lastCell() ? lastCell()->payStateLabel()->text() : QString(), u"选中"_s);
        // The reload keeps the scroll position and never shows the pull-to-refresh header.
        QCOMPARE(table->verticalScrollBar()->value(), scrolled);
        QVERIFY(!quotes->currentList()->refreshHeader()->isVisible());
        QCOMPARE(screen->requests(u"appointmentOrderList"_s).size(), asked);

        nav()->popViewControllerAnimated(false);
        QTRY_COMPARE(screen->requests(u"appointmentOrderList"_s).size(), asked + 1);
        // Gives -1 when the order is no longer in the list.
        const auto stateOf = [list, &orderId] {
            for (const auto &row : list->cellsArray()) {
                const UserOrderRowFacts facts = UserOrderRowFacts::fromRow(*row);
                if (facts.id == orderId)
                    return facts.orderState;
            }
            return qint64(-1);
        };
        // After the choice the order is expected in state 25, the state the deposit test below
        // looks for.
        QTRY_COMPARE(stateOf(), qint64(25));
    }

    // The app says the deposit is paid and goes home; the payment service's own notice, never
    // the app, settles the order at the server.
    void unpaidDepositPaidLandsOnTheHomeScreen_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("shown");
        QTest::newRow("WeChat") << u"微信支付"_s << u"支付成功！"_s;
        QTest::newRow("Alipay") << u"支付宝支付"_s << u"支付订金成功"_s;
    }

    void unpaidDepositPaidLandsOnTheHomeScreen()
    {
        QFETCH(QString, channel);
        QFETCH(QString, shown);
        // Both payment clients are scripted to succeed, so either channel row completes.
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        userOperationBaseViewController *list = openMenuList(1);
        QVERIFY(list);
        QString tradeNo;
        qint64 level = 0;
        QVERIFY(tapRow(list, [&](const UserOrderRowFacts &row) {
            // The trade number is the row's orderId when it has one, otherwise its id; the level
            // fixes the expected amount.
            tradeNo = row.orderId.isEmpty() ? row.id : row.orderId;
            level = row.level;
            return row.carId.isEmpty() && row.orderState == 25;
        }));
        // Reads the order's state from the server's own data; an order that is not found gives an
        // undefined value.
        const auto orderState = [&] {
            return PurchaseOrders::find(screen->state(), tradeNo)
                .value_or(std::pair<QString, QJsonObject>())
                .second.value(u"orderState"_s);
        };
        QCOMPARE(orderState(), QJsonValue(25));
        AlertController *choice = alertOver(list);
        QVERIFY(choice);
        QCOMPARE(choice->title(), u"提示"_s);
        QCOMPARE(choice->message(), u"请选择支付方式"_s);
        QVERIFY(choice->tapButton(channel));
        QTRY_COMPARE(screen.messages(), QStringList{shown});
        // Success leaves only the fixture's root screen on the stack.
        QTRY_COMPARE(nav()->viewControllers(), QList<Screen *>{screen.root()});
        // The server moves the order to state 30, and nothing is left to pay on it.
        QTRY_COMPARE(orderState(), QJsonValue(30));
        QCOMPARE(PayableOrders::of(screen.server()).find(tradeNo)->amountFen, qint64(0));

        // The prepay amount is level × 1000 as text, e.g. "2000" for level 2; the same sum in fen,
        // level × 100000, is checked in the other channel's notice.
        const QString amount = QString::number(level * 1000);
        if (channel == u"微信支付") {
            const QJsonObject prepay = screen->requests(weChatPrepay).first().json;
            QCOMPARE(prepay.value(u"orderNo"_s).toString(), tradeNo);
            QCOMPARE(prepay.value(u"payMoney"_s).toString(), amount);
            QCOMPARE(prepay.value(u"payType"_s).toInt(), 2);
            QCOMPARE(prepay.value(u"goldNum"_s).toInt(), 0);
            // Exactly one payment notice must have reached the server.
            QCOMPARE(screen->requests(weChatNotice).size(), 1);
        } else {
            const QList<StandinRequest> notices = screen->requests(alipayNotice);
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first().form.queryItemValue(u"out_trade_no"_s), tradeNo);
            QCOMPARE(Money::fenOf(notices.first().form.queryItemValue(u"total_fee"_s)).value_or(-1), level * 100000);
        }
    }

    void favouritesOpenTheCarDetail()
    {
        // The favourites reply is replaced before the list opens, so the list holds a single car
        // row.
        screen->setReply(
            u"collectCarList"_s,
            StandinReply::success(QJsonArray{QJsonObject{{u"carid"_s, u"3"_s}, {u"brandName"_s, u"宝马"_s}}}));
        // Menu row 4 is the favourites list.
        userOperationBaseViewController *list = openMenuList(4);
        QVERIFY(list);
        QVERIFY(tapRow(list, [](const UserOrderRowFacts &row) { return !row.carId.isEmpty(); }));
        QVERIFY(qobject_cast<VMCarDetailViewController *>(nav()->topViewController()));
    }
};

VELMORA_TEST_MAIN(UserOrderListScreensTest)
#include "tst_user_order_list_screens.moc"
