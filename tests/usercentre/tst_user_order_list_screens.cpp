#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/net/ServerAddress.h"
#include "market/MarketRegistration.h"
#include "market/VMCarDetailViewController.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "selling/SellingRegistration.h"
#include "services/ServicesRegistration.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "usercentre/UserOrderRowAction.h"
#include "usercentre/UsercentreRegistration.h"
#include "usercentre/userProfileViewController.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// The profile's order lists in the generic list, and their rows' actions, against the stand-in.
class UserOrderListScreensTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    AppDelegate appDelegate;
    QPointer<userProfileViewController> profile;
    const QString demoUser = u"13800138000"_s;
    const QString weChatAppId = u"wx0123456789abcdef"_s;

    NavigationController *nav() const { return screen.nav(); }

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
                list->selectedCell()(*row, list->navigationController(), list);
                return true;
            }
        }
        return false;
    }

    AlertController *alertOver(Screen *shown) const { return qobject_cast<AlertController *>(shown->presentedViewController()); }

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
    }

    void init()
    {
        screen.open();
        Application::sharedApplication()->setDelegate(&appDelegate);
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        Config::saveUserNo(demoUser);
        Config::saveUserLoinState(true);
        profile = new userProfileViewController;
        nav()->pushViewController(profile, false);
    }

    void cleanup() { screen.close(); }

    void everyMenuRowOpensItsListAsConfigured()
    {
        const QList<UserOrderListConfiguration> lists = UserOrderListConfiguration::profileMenuLists();
        for (int row = 0; row < lists.size(); ++row) {
            userOperationBaseViewController *list = openMenuList(row);
            QVERIFY(list);
            const UserOrderListConfiguration &expected = lists.at(row);
            QCOMPARE(list->titleString(), expected.title);
            QCOMPARE(list->subTitlesArray(), expected.tabTitles);
            QCOMPARE(list->dataReformerssArray(), expected.reformerClassNames);
            QCOMPARE(list->subTitleUrlsArray().value(0), ServerAddress::client(expected.endpoints.value(0)));
            QCOMPARE(list->relatedHistoryUrlsArray().size(), expected.historyEndpoints.size());
            QCOMPARE(bool(list->selectedCell()), expected.rowAction != UserOrderListConfiguration::RowAction::None);
            QVERIFY(list->currentList()->state() != PagedListView::State::Failed);
            if (expected.fixedRowHeight > 0 && !list->cellsArray().isEmpty())
                QCOMPARE(list->heightOfCellBlock()(*list->cellsArray().first(), 0), expected.fixedRowHeight);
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
        QCOMPARE(nav()->topViewController(), list);
        QVERIFY(!list->presentedViewController());
        // An order with a car opens its detail, whatever its state.
        QVERIFY(tapRow(list, [](const Facts &row) { return !row.carId.isEmpty(); }));
        QVERIFY(qobject_cast<VMCarDetailViewController *>(nav()->topViewController()));
        nav()->popViewControllerAnimated(false);
        // Quotes are in: the quote list of the order, a tap asking to confirm the choice.
        QString orderId;
        QVERIFY(tapRow(list, [&orderId](const Facts &row) {
            orderId = row.id;
            return row.carId.isEmpty() && row.orderState == 20;
        }));
        auto *quotes = qobject_cast<userOperationBaseViewController *>(nav()->topViewController());
        QVERIFY(quotes && quotes != list);
        QCOMPARE(quotes->titleString(), u"报价列表"_s);
        QTRY_COMPARE(quotes->currentList()->state(), PagedListView::State::Rows);
        QCOMPARE(screen->requests(u"newCarOrderQuoteList"_s).first().json.value(u"id"_s).toString(), orderId);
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

    void unpaidDepositPaidByWeChatLandsOnTheHomeScreen()
    {
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        userOperationBaseViewController *list = openMenuList(1);
        QVERIFY(list);
        QString tradeNo;
        qint64 level = 0;
        QVERIFY(tapRow(list, [&](const UserOrderRowFacts &row) {
            tradeNo = row.orderId.isEmpty() ? row.id : row.orderId;
            level = row.level;
            return row.carId.isEmpty() && row.orderState == 25;
        }));
        AlertController *choice = alertOver(list);
        QVERIFY(choice);
        QCOMPARE(choice->title(), u"提示"_s);
        QCOMPARE(choice->message(), u"请选择支付方式"_s);
        QVERIFY(choice->tapButton(u"微信支付"_s));
        QTRY_COMPARE(screen.messages(), QStringList{u"支付成功！"_s});
        QTRY_COMPARE(nav()->viewControllers(), QList<Screen *>{screen.root()});
        const QJsonObject prepay = screen->requests(u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s).first().json;
        QCOMPARE(prepay.value(u"orderNo"_s).toString(), tradeNo);
        QCOMPARE(prepay.value(u"payMoney"_s).toString(), QString::number(level * 1000));
        QCOMPARE(prepay.value(u"payType"_s).toInt(), 2);
        QCOMPARE(prepay.value(u"goldNum"_s).toInt(), 0);
    }

    void favouritesOpenTheCarDetail()
    {
        screen->setReply(u"collectCarList"_s,
                         StandinReply::success(QJsonArray{QJsonObject{{u"carid"_s, u"3"_s}, {u"brandName"_s, u"宝马"_s}}}));
        userOperationBaseViewController *list = openMenuList(4);
        QVERIFY(list);
        QVERIFY(tapRow(list, [](const UserOrderRowFacts &row) { return !row.carId.isEmpty(); }));
        QVERIFY(qobject_cast<VMCarDetailViewController *>(nav()->topViewController()));
    }
};

VELMORA_TEST_MAIN(UserOrderListScreensTest)
#include "tst_user_order_list_screens.moc"
