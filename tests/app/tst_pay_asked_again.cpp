#include "core/app/AppDelegate.h"
#include "core/lists/userOperationBaseViewController.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/TableView.h"
#include "services/washCarViewController.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/PayEntries.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnjudgedAsks.h"
#include "usercentre/UserOrderRowAction.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using namespace PayEntries;

enum class Entry { CarWash, OrderRow };

// A tap of a finger on the window where `target` shows, scrolled into view first as a user would.
void tap(QWidget *window, QWidget *target)
{
    tapAt(window, centreIn(window, target));
}

} // namespace

Q_DECLARE_METATYPE(Entry)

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
    bool onlyRootLeft() const { return screen.nav()->viewControllers() == QList<Screen *>{screen.root()}; }

    QString paidMessage() const { return entry == Entry::CarWash ? carWashPaid(channel) : depositPaid(channel); }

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
                if (button->text() == channelTitle(channel))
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
        QVERIFY(entry == Entry::CarWash ? openCarWash(screen.nav(), paying, channel)
                                        : openOrderRow(screen.nav(), paying));
        QWidget *control = payControl();
        QVERIFY(control);
        tap(window(), control);
        QTRY_VERIFY_WITH_TIMEOUT(PaymentSheet::shown(), 60000);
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
        QTRY_VERIFY_WITH_TIMEOUT(screen.messages().contains(u"支付结果确认中"_s), 60000);
        QTRY_VERIFY(paying && ProgressOverlay::overlaysIn(paying).isEmpty());
        QCOMPARE(screen.nav()->topViewController(), paying.data());
        for (const QString &message : screen.messages()) {
            QVERIFY2(!message.contains(u"失败"_s) && !message.contains(u"未成功"_s) && !message.contains(u"繁忙"_s),
                     qPrintable(message));
        }
    }

private slots:
    void initTestCase() { QVERIFY(prepare()); }

    void init() { openSignedIn(screen, appDelegate); }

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
        const QString orderNo = lastOrderNo(channel, screen->state());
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
