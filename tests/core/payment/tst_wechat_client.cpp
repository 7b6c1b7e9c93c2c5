#include "platform/base/Application.h"
#include "platform/base/PaidTradeRecord.h"
#include "platform/base/PaymentNoticeSender.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/Window.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/NoticeKeepingFault.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PaymentOutcome)

namespace {

const QString appId = u"wx0123456789abcdef"_s;
const QString noticePath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;

// The app's side: every returning URL is offered to the WeChat client.
class Router : public ApplicationDelegate, public WeChatClientDelegate
{
public:
    bool openURL(Application *, const QUrl &url, const QString &, const QVariant &) override
    {
        return WeChatClient::shared().handleOpenURL(url, this);
    }
    void onResp(const WeChatResponse &response) override { responses.append(response); }
    QList<WeChatResponse> responses;
};

WeChatPayRequest request()
{
    return {u"1230000109"_s, u"wx201410272009395522657a690389285100"_s,
            u"nonce"_s,      1414411784u,
            u"Sign=WXPay"_s, u"sign"_s,
            QString(),       QString()};
}

} // namespace

class WeChatClientTest : public QObject
{
    Q_OBJECT

    Router router;
    WeChatClient &client = WeChatClient::shared();
    StandinFixture standin;
    const QString laterPrepayId = u"wx20150312000000later"_s;

    // The stand-in afresh, with two due orders of 25 yuan (WO1, WO2) and the prepay ids given.
    PayableOrders &dueOrders(const QList<std::pair<QString, QString>> &prepayIds)
    {
        standin.reset();
        PayableOrders &orders = standin->state().payableOrders();
        orders.add({u"WO1"_s, u"13800138000"_s, 0, 2500, 0});
        orders.add({u"WO2"_s, u"13800138000"_s, 0, 2500, 0});
        for (const auto &[orderNo, prepayId] : prepayIds)
            orders.addPrepayId(prepayId, orderNo);
        return orders;
    }

private slots:
    void initTestCase() { Application::sharedApplication()->setDelegate(&router); }

    void init()
    {
        client.reset();
        client.registerApp(appId, u"Velmora"_s);
        router.responses.clear();
    }

    void scriptedOutcomesReturnTheirCode_data()
    {
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<int>("errCode");
        QTest::newRow("paid") << PaymentOutcome::Paid << 0;
        QTest::newRow("cancelled") << PaymentOutcome::Cancelled << -2;
        QTest::newRow("failed") << PaymentOutcome::Failed << -1;
    }

    void scriptedOutcomesReturnTheirCode()
    {
        QFETCH(PaymentOutcome, outcome);
        QFETCH(int, errCode);
        client.setScriptedOutcome(outcome);
        QVERIFY(client.isWXAppInstalled());
        QVERIFY(client.sendReq(request()));
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().type, WeChatResponseType::Payment);
        QCOMPARE(router.responses.first().errCode, errCode);
        QCOMPARE(client.sentRequests().size(), 1);
        QCOMPARE(client.sentRequests().first().prepayId, request().prepayId);
    }

    void nothingIsSentWithoutTheAppOrARegistration()
    {
        client.setAppInstalled(false);
        QVERIFY(!client.isWXAppInstalled());
        QVERIFY(!client.sendReq(request()));
        client.reset();
        client.registerApp(QString(), QString());
        QVERIFY(!client.sendReq(request()));
        QVERIFY(client.sentRequests().isEmpty());
    }

    // Playing WeChat's server, the stand-in tells the merchant's notify address of a paid prepay
    // order, signed with the merchant's API key, and that settles the order there; a sheet not
    // paid, or no address in the settings, tells nobody.
    void paymentsPaidAreNoticedToTheMerchant_data()
    {
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<bool>("addressKnown");
        QTest::addColumn<bool>("noticed");
        QTest::newRow("paid") << PaymentOutcome::Paid << true << true;
        QTest::newRow("cancelled") << PaymentOutcome::Cancelled << true << false;
        QTest::newRow("failed") << PaymentOutcome::Failed << true << false;
        QTest::newRow("paid, no notify address") << PaymentOutcome::Paid << false << false;
    }

    void paymentsPaidAreNoticedToTheMerchant()
    {
        QFETCH(PaymentOutcome, outcome);
        QFETCH(bool, addressKnown);
        QFETCH(bool, noticed);
        PayableOrders &orders = dueOrders({{u"WO1"_s, request().prepayId}, {u"WO2"_s, laterPrepayId}});
        const QString notifyUrl = standin.baseUrl() + noticePath;
        PaymentTestSettings::setWeChatNotifyUrl(addressKnown ? notifyUrl : QString());
        client.setScriptedOutcome(outcome);
        QVERIFY(client.sendReq(request()));
        QTRY_COMPARE(router.responses.size(), 1);

        // A paid one after it: once its notice is in, any notice of the first would be too.
        PaymentTestSettings::setWeChatNotifyUrl(notifyUrl);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        WeChatPayRequest later = request();
        later.prepayId = laterPrepayId;
        QVERIFY(client.sendReq(later));
        QTRY_COMPARE(orders.find(u"WO2"_s)->amountFen, 0);
        QTRY_COMPARE(PaymentNoticeSender::shared().pendingCount(), 0);
        QCOMPARE(orders.find(u"WO1"_s)->amountFen, noticed ? 0 : 2500);
        QCOMPARE(standin->requests(noticePath).size(), noticed ? 2 : 1);
        const StandinRequest notice = standin->requests(noticePath).first();
        QCOMPARE(notice.method, "POST"_ba);
        QCOMPARE(notice.form.queryItemValue(u"return_code"_s), u"SUCCESS"_s);
        QCOMPARE(notice.form.queryItemValue(u"result_code"_s), u"SUCCESS"_s);
        QCOMPARE(notice.form.queryItemValue(u"sign_type"_s), u"HMAC-SHA256"_s);
        QCOMPARE(notice.form.queryItemValue(u"sign"_s).size(), 64);
        PaymentTestSettings::setWeChatNotifyUrl(QString());
    }

    // A notice the merchant's server does not take is sent again, later each time, so a server
    // that was down for a while still settles the order; after the last try it waits in the data
    // folder, and the next run of the app sends it (sendKept()): the money is never lost.
    void refusedNoticesAreSentAgain_data()
    {
        QTest::addColumn<int>("takenAtTry");
        QTest::newRow("taken at once") << 1;
        QTest::newRow("taken at the third try") << 3;
        QTest::newRow("taken at the last try") << PaymentNoticeSender::attempts();
        QTest::newRow("never taken") << 0;
    }

    void refusedNoticesAreSentAgain()
    {
        QFETCH(int, takenAtTry);
        // The server can check WeChat's notices only from the try before the one that is taken on
        // (it knows the prepay order, so WeChat's record of paid trades takes the payment).
        PayableOrders &orders = dueOrders({{u"WO1"_s, request().prepayId}});
        const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
        if (takenAtTry != 1)
            standin->setPaymentNoticeKeys({});
        int tries = 0;
        QObject context;
        connect(&standin.server(), &StandinServer::requestReceived, &context, [&](const QString &path) {
            if (path == noticePath && ++tries == takenAtTry - 1)
                standin->setPaymentNoticeKeys({keys.alipayPublicPem, keys.weChatApiKey});
        });
        PaymentTestSettings::setWeChatNotifyUrl(standin.baseUrl() + noticePath);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QVERIFY(client.sendReq(request()));
        QTRY_COMPARE(router.responses.size(), 1);
        QTRY_COMPARE(PaymentNoticeSender::shared().pendingCount(), 0);
        QCOMPARE(tries, takenAtTry > 0 ? takenAtTry : PaymentNoticeSender::attempts());
        QCOMPARE(orders.find(u"WO1"_s)->amountFen, takenAtTry > 0 ? 0 : 2500);
        QCOMPARE(PaymentNoticeSender::shared().keptCount(), takenAtTry > 0 ? 0 : 1);

        standin->setPaymentNoticeKeys({keys.alipayPublicPem, keys.weChatApiKey});
        PaymentNoticeSender::shared().sendKept();
        QTRY_COMPARE(PaymentNoticeSender::shared().keptCount(), 0);
        QCOMPARE(orders.find(u"WO1"_s)->amountFen, 0);
        QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->paidFen, 2500);
        PaymentTestSettings::setWeChatNotifyUrl(QString());
    }

    // The notice is in the data folder before the money is taken. The record's answer decides:
    // granted, the notice goes and the payment is paid; refused for good, a failure with its
    // reason; refused because another payment of the order is under way, "processing" with its
    // reason. A claim unanswered within its time-out returns "processing" at once and is asked
    // again by the same trade until answered, then returns again with the outcome. Every response
    // names its prepay id.
    void theClaimsAnswerIsReturned_data()
    {
        QTest::addColumn<QString>("before"); // what holds the order before the payment
        QTest::addColumn<bool>("late");      // the record answers after the claim's time-out
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("errStr");
        QTest::newRow("granted") << QString() << false << QList<int>{0} << QString();
        QTest::newRow("paid already") << u"paid"_s << false << QList<int>{-1} << u"该订单已支付"_s;
        QTest::newRow("another payment under way")
            << u"claimed"_s << false << QList<int>{-100} << u"该订单正在支付中，请稍后再试"_s;
        QTest::newRow("granted late") << QString() << true << QList<int>{-100, 0} << QString();
        QTest::newRow("refused late") << u"paid"_s << true << QList<int>{-100, -1} << u"该订单已支付"_s;
    }

    void theClaimsAnswerIsReturned()
    {
        QFETCH(QString, before);
        QFETCH(bool, late);
        QFETCH(QList<int>, codes);
        QFETCH(QString, errStr);
        PayableOrders &orders = dueOrders({{u"WO1"_s, request().prepayId}});
        DemoState &state = standin->state();
        if (before == u"paid"_s)
            orders.markPaid(u"WO1"_s);
        else if (before == u"claimed"_s)
            QVERIFY(!PaidTrades::claim(state, u"WO1"_s, u"alipay"_s, u"A0"_s, 2500));
        const QString claimPath = u"/payservice/claimTrade"_s;
        PaymentTestSettings::setWeChatNotifyUrl(standin.baseUrl() + noticePath);
        const auto restore = qScopeGuard([] {
            PaymentTestSettings::setWeChatNotifyUrl(QString());
            PaidTradeRecord::setClaimTimeout(std::chrono::milliseconds(15000));
        });
        if (late)
            PaidTradeRecord::setClaimTimeout(std::chrono::milliseconds(300));
        standin->holdReplies(claimPath);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QVERIFY(client.sendReq(request()));
        QTRY_VERIFY(standin->heldReplyCount(claimPath) >= 1);
        QCOMPARE(PaymentNoticeSender::shared().keptCount(), 1);
        if (late) {
            QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), 1, 60000);
            QCOMPARE(router.responses.first().errStr, u"支付结果确认中"_s);
            // Asked again by the same trade: the record sees one trade however often it is asked.
            QTRY_VERIFY_WITH_TIMEOUT(standin->requests(claimPath).size() >= 2, 60000);
        }
        standin->releaseReplies(claimPath);
        QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), codes.size(), 60000);
        QTRY_COMPARE(PaymentNoticeSender::shared().pendingCount(), 0);
        QList<int> returned;
        for (const WeChatResponse &response : std::as_const(router.responses)) {
            returned.append(response.errCode);
            QCOMPARE(response.prepayId, request().prepayId);
        }
        QCOMPARE(returned, codes);
        QCOMPARE(router.responses.last().errStr, errStr);
        const QSet<QString> trades = MoneyChecks::claimedTrades(standin.server());
        QCOMPARE(trades.size(), 1);
        QCOMPARE(PaymentNoticeSender::shared().keptCount(), 0);
        // Paid once by the granted trade; nothing else taken or to return.
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, codes.last() == 0 ? 1 : 0, before != u"claimed"_s,
                           before.isEmpty() ? *trades.cbegin() : QString(), 2500);
    }

    // A notice that cannot be kept whole (a full disk, a read-only folder of notices) takes no
    // money: the payment ends before any claim as a plain failure, and nothing is left behind.
    void aNoticeThatCannotBeKeptTakesNoMoney_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only folder") << false;
    }

    void aNoticeThatCannotBeKeptTakesNoMoney()
    {
        QFETCH(bool, diskFull);
        dueOrders({{u"WO1"_s, request().prepayId}});
        PaymentTestSettings::setWeChatNotifyUrl(standin.baseUrl() + noticePath);
        const auto restore = qScopeGuard([] { PaymentTestSettings::setWeChatNotifyUrl(QString()); });
        client.setScriptedOutcome(PaymentOutcome::Paid);
        {
            const NoticeKeepingFault fault(diskFull ? NoticeKeepingFault::Kind::DiskFull
                                                    : NoticeKeepingFault::Kind::ReadOnlyFolder);
            if (!fault.isSet())
                QSKIP("the fault cannot be brought about here (a read-only folder takes root)");
            QVERIFY(client.sendReq(request()));
        }
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().errCode, -1);
        QCOMPARE(router.responses.first().errStr, QString());
        QCOMPARE(QDir(PaymentNoticeSender::folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Nothing claimed, paid or to return.
        QVERIFY(MoneyChecks::claimedTrades(standin.server()).isEmpty());
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }

    void returningURLs_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("errCode");
        QTest::newRow("payment") << appId + u"://pay/?returnKey=&ret=0"_s << true << 0 << 0;
        QTest::newRow("scheme in capitals") << appId.toUpper() + u"://pay/?ret=-2"_s << true << 0 << -2;
        QTest::newRow("payment without a code") << appId + u"://pay/"_s << true << 0 << -1;
        QTest::newRow("not a payment") << appId + u"://platformId=wechat"_s << true << 1 << -1;
        QTest::newRow("another app") << u"tencent1104000000://qzapp"_s << false << -1 << 0;
    }

    void returningURLs()
    {
        QFETCH(QString, url);
        QFETCH(bool, handled);
        QFETCH(int, type);
        QFETCH(int, errCode);
        QCOMPARE(Application::sharedApplication()->handleOpenURL(QUrl(url), WeChatClient::sourceApplication()),
                 handled);
        QCOMPARE(router.responses.size(), type < 0 ? 0 : 1);
        if (type >= 0) {
            QCOMPARE(int(router.responses.first().type), type);
            QCOMPARE(router.responses.first().errCode, errCode);
        }
    }

    void userAnswersOnTheSheet_data()
    {
        QTest::addColumn<bool>("pays");
        QTest::addColumn<int>("errCode");
        QTest::newRow("pay") << true << 0;
        QTest::newRow("cancel") << false << -2;
    }

    void userAnswersOnTheSheet()
    {
        QFETCH(bool, pays);
        QFETCH(int, errCode);
        PaymentSheet::install();
        Window window;
        window.setRootViewController(new Screen);
        window.makeKeyAndVisible();
        WeChatPayRequest payment = request();
        payment.amount = u"3000.00"_s;
        payment.body = u"买车订金"_s;
        QVERIFY(client.sendReq(payment));
        auto *sheet = window.findChild<PaymentSheet *>();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->title(), u"微信支付"_s);
        // What is paid for, never the prepay id; the amount; WeChat's green.
        QCOMPARE(sheet->findChild<QLabel *>(u"paymentSheetSubject"_s)->text(), u"买车订金"_s);
        QCOMPARE(sheet->findChild<QLabel *>(u"paymentSheetAmount"_s)->text(), u"¥ 3000.00"_s);
        const QImage button = sheet->payButton()->grab().toImage();
        QCOMPARE(button.pixelColor(button.width() / 2, 4), QColor(0x07, 0xc1, 0x60));
        // Its buttons wait until it has settled on screen.
        QVERIFY(!sheet->acceptsPresses());
        QTRY_VERIFY(sheet->acceptsPresses());
        (pays ? sheet->payButton() : sheet->cancelButton())->click();
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().errCode, errCode);
        PaymentSheetPresenter::install({});
    }
};

VELMORA_TEST_MAIN(WeChatClientTest)
#include "tst_wechat_client.moc"
