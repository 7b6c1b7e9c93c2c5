#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "market/MarketRegistration.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/TableView.h"
#include "selling/SellingRegistration.h"
#include "services/ServicesRegistration.h"
#include "services/washCarViewController.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnjudgedAsks.h"
#include "usercentre/UserOrderRowAction.h"
#include "usercentre/UsercentreRegistration.h"
#include "usercentre/userProfileViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString userNumber = u"13800138000"_s; // 520 coins in the stand-in's demo
const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString weChatNotice = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString alipayNotice = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString payPath = u"/payservice/pay"_s;

enum class Entry { CarWash, OrderRow };
enum class Channel { Alipay, WeChat };

// A tap of a finger on the window where `target` shows, scrolled into view first as a user would.
void tap(QWidget *window, QWidget *target)
{
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(target, 0, 0);
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
}

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Channel)
Q_DECLARE_METATYPE(UnjudgedAsks::Meets)

// A payment whose asks meet no judgement of the payment services, on a car wash paid partly in
// coins and on an order row's deposit, by both payment apps: the screen says it is being
// confirmed, never that it failed, the app asks again by the same payId, and once the services
// judge it the screen tells it was paid. The stand-in then holds one order paid once, at the
// amount the sheet showed, its coins spent once and nothing kept to return.
class PayAskedAgainTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    AppDelegate appDelegate;
    QPointer<Screen> paying;
    Entry entry = Entry::CarWash;
    Channel channel = Channel::Alipay;
    QString sheetAmount; // "¥ 45.00", as the sheet showed it
    const int defaultSettleInterval = PaymentSheet::settleInterval();

    QWidget *window() const { return screen.window(); }
    QString channelTitle() const { return channel == Channel::Alipay ? u"支付宝支付"_s : u"微信支付"_s; }
    bool onlyRootLeft() const { return screen.nav()->viewControllers() == QList<Screen *>{screen.root()}; }

    QString paidMessage() const
    {
        const bool alipay = channel == Channel::Alipay;
        if (entry == Entry::CarWash)
            return alipay ? u"创建订单成功"_s : u"洗车订单创建成功！"_s;
        return alipay ? u"支付订金成功"_s : u"支付成功！"_s;
    }

    // The stand-in's number of the order last handed to a payment app.
    QString lastOrderNo() const
    {
        if (channel == Channel::Alipay) {
            static const QRegularExpression tradeNo(u"out_trade_no=\"([^\"]*)\""_s);
            const QStringList received = AlipayClient::shared().receivedOrders();
            return received.isEmpty() ? QString() : tradeNo.match(received.constLast()).captured(1);
        }
        const QList<WeChatPayRequest> sent = WeChatClient::shared().sentRequests();
        if (sent.isEmpty())
            return QString();
        const std::optional<PayableOrder> order = screen->state().payableOrders().findByPrepayId(sent.last().prepayId);
        return order ? order->orderNo : QString();
    }

    bool openCarWash()
    {
        auto *wash = new washCarViewController;
        paying = wash;
        screen.nav()->pushViewController(wash, false);
        TableView *table = wash->tableView();
        const auto still = [table] { return !table->testAttribute(Qt::WA_TransparentForMouseEvents); };
        if (!QTest::qWaitFor([&] { return wash->confirmButton() && still(); }, 10000))
            return false;
        table->selectRowAtIndexPath({0, 1}); // 精致洗车 ￥45, 10 coins
        QTest::mouseClick(wash->confirmButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return table->numberOfRowsInSection(1) > 0 && still(); }, 10000))
            return false;
        table->selectRowAtIndexPath({1, 0});
        if (!QTest::qWaitFor([&] { return table->numberOfSections() > 2 && still(); }, 10000))
            return false;
        table->selectRowAtIndexPath({2, 2}); // the coins
        table->selectRowAtIndexPath({2, channel == Channel::Alipay ? 0 : 1});
        return QTest::qWaitFor([&] { return wash->payButton() && still(); }, 10000);
    }

    bool openOrderRow()
    {
        auto *profile = new userProfileViewController;
        screen.nav()->pushViewController(profile, false);
        profile->tableView()->selectRowAtIndexPath({0, 1}); // "我的经纪订单"
        auto *list = qobject_cast<userOperationBaseViewController *>(screen.nav()->topViewController());
        if (!list)
            return false;
        paying = list;
        return QTest::qWaitFor([list] { return list->currentList()->state() == PagedListView::State::Rows; }, 10000);
    }

    // The entry's pay control: the wash's pay button, or the channel's button of the alert the
    // unpaid deposit's row raises.
    QWidget *payControl()
    {
        if (entry == Entry::CarWash)
            return static_cast<washCarViewController *>(paying.data())->payButton();
        auto *list = static_cast<userOperationBaseViewController *>(paying.data());
        for (int i = 0; i < list->cellsArray().size(); ++i) {
            const UserOrderRowFacts row = UserOrderRowFacts::fromRow(*list->cellsArray().at(i));
            if (!row.carId.isEmpty() || row.orderState != 25)
                continue;
            list->tableView()->scrollToRowAtIndexPath({0, i});
            QWidget *cell = list->tableView()->cellForRowAtIndexPath({0, i});
            if (!cell)
                return nullptr;
            tap(window(), cell);
            auto *alert = qobject_cast<AlertController *>(list->presentedViewController());
            for (QPushButton *button : alert ? alert->buttons() : QList<QPushButton *>()) {
                if (button->text() == channelTitle())
                    return button;
            }
            return nullptr;
        }
        return nullptr;
    }

    // Opens the entry, taps its pay control and pays on the sheet once it has settled;
    // `beforePaying` runs as the sheet is about to be paid.
    void pay(const std::function<void()> &beforePaying)
    {
        QVERIFY(entry == Entry::CarWash ? openCarWash() : openOrderRow());
        QWidget *control = payControl();
        QVERIFY(control);
        tap(window(), control);
        QTRY_VERIFY_WITH_TIMEOUT(PaymentSheet::shown(), 10000);
        PaymentSheet *sheet = PaymentSheet::shown();
        sheetAmount = sheet->findChild<QLabel *>(u"paymentSheetAmount"_s)->text();
        sheet->settle();
        beforePaying();
        tap(window(), sheet->payButton());
        QTRY_VERIFY(!PaymentSheet::shown());
    }

    // Being confirmed, and nothing said of a failure: the user is free and on the paying screen.
    void checkBeingConfirmed()
    {
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"支付结果确认中"_s), 10000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        for (const QString &message : screen.messages()) {
            QVERIFY2(!message.contains(u"失败"_s) && !message.contains(u"未成功"_s) && !message.contains(u"繁忙"_s),
                     qPrintable(message));
        }
    }

private slots:
    void initTestCase()
    {
        registerCore();
        registerMarket();
        registerSelling();
        registerServices();
        registerUsercentre();
        QVERIFY(PaymentTestSettings::writeMerchantKey());
        PaymentTestSettings::write(u"merchant.pem"_s);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
    }

    void init()
    {
        screen.open();
        screen->setRecording(true);
        Application::sharedApplication()->setDelegate(&appDelegate);
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        PaymentSheet::install();
        // A sheet settles when the case says so, never by a timer the case races.
        PaymentSheet::setSettleInterval(std::numeric_limits<int>::max());
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(true);
    }

    void cleanup()
    {
        screen->releaseReplies(payPath);
        screen.close();
        PaymentSheet::setSettleInterval(defaultSettleInterval);
    }

    void aPaymentWithoutAJudgementIsAskedAgain_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<UnjudgedAsks::Meets>("meets");
        const std::pair<Entry, const char *> entries[] = {{Entry::CarWash, "car wash with coins"},
                                                          {Entry::OrderRow, "order row deposit"}};
        const std::pair<Channel, const char *> channels[] = {{Channel::Alipay, "Alipay"}, {Channel::WeChat, "WeChat"}};
        for (const auto &[entry, entryName] : entries) {
            for (const auto &[channel, channelName] : channels) {
                for (const auto &[meets, meetsName] : UnjudgedAsks::all) {
                    // The client tests read a busy envelope at 200 alike on every screen.
                    if (meets != UnjudgedAsks::Meets::BusyAt200)
                        QTest::addRow("%s, %s, %s", entryName, channelName, meetsName) << entry << channel << meets;
                }
            }
        }
    }

    void aPaymentWithoutAJudgementIsAskedAgain()
    {
        QFETCH(Entry, entry);
        QFETCH(Channel, channel);
        QFETCH(UnjudgedAsks::Meets, meets);
        this->entry = entry;
        this->channel = channel;
        UnjudgedAsks asks(screen.server(), meets);
        const qint64 coinsBefore = MoneyChecks::coinBalance(screen.server(), userNumber);
        pay([&asks] { asks.firstAsk(); });
        checkBeingConfirmed();
        const QString orderNo = lastOrderNo();
        QVERIFY(!orderNo.isEmpty());
        asks.meet(orderNo);
        if (QTest::currentTestFailed())
            return;
        checkBeingConfirmed();
        asks.clear();

        QTRY_VERIFY_WITH_TIMEOUT(onlyRootLeft(), 30000);
        QCOMPARE(screen.messages().count(paidMessage()), 1);
        QCOMPARE(AlipayClient::shared().receivedOrders().size() + WeChatClient::shared().sentRequests().size(), 1);
        if (entry == Entry::CarWash)
            QCOMPARE(screen->requests(u"createWashCarOrder"_s).size(), 1);
        const std::optional<qint64> shownFen = Money::fenOf(sheetAmount.mid(2));
        QVERIFY(shownFen);
        MoneyChecks::checkPaidOnce(screen.server(), orderNo, channel == Channel::Alipay ? alipayNotice : weChatNotice,
                                   *shownFen);
        const std::optional<PayableOrder> order = screen->state().payableOrders().find(orderNo);
        QVERIFY(order);
        QCOMPARE(order->goldNum > 0, entry == Entry::CarWash);
        QCOMPARE(MoneyChecks::coinBalance(screen.server(), userNumber), coinsBefore - order->goldNum);
    }
};

VELMORA_TEST_MAIN(PayAskedAgainTest)
#include "tst_pay_asked_again.moc"
