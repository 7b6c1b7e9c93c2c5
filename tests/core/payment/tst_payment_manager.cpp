#include "core/app/AppDelegate.h"
#include "core/payment/RJPaymentManager.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/PayableOrders.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

// Registers both types with the meta-type system so addColumn and QFETCH can carry them as test
// data.
Q_DECLARE_METATYPE(PaymentOutcome)
Q_DECLARE_METATYPE(StandinReply)

namespace {

// Registered with both SocialShareService and WeChatClient, and also used as the URL scheme of
// WeChat returns in openURLRoutes.
const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;

// A paying screen waiting for WeChat results.
class PayingScreen : public QObject, public RJPaymentManagerDelegate
{
public:
    // Appends rather than overwrites, so a test can assert that exactly one result arrived, and an
    // empty list proves that none did.
    void managerDidRecvWechatPaymentResult(bool success) override { results.append(success); }
    QList<bool> results;
};

// What the Alipay callbacks reported.
struct AlipayOutcome
{
    int successes = 0;
    int failures = 0;
    // Each payment should end in exactly one callback, so after n payments calls() must equal n
    // whatever the outcome.
    int calls() const { return successes + failures; }
};

// Builds the URL that Alipay opens to hand a result back: the app scheme plus "://safepay/", with
// the whole query holding the compact JSON, percent-encoded. For example, {"resultStatus":"9000"}
// becomes the query %7B%22resultStatus%22%3A%229000%22%7D.
QUrl alipayReturn(const QJsonObject &result)
{
    QUrl url(RJPaymentManager::appScheme() + u"://safepay/"_s);
    // fromLatin1 is enough here because percent-encoding leaves only ASCII bytes.
    url.setQuery(QString::fromLatin1(
        QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)))));
    return url;
}

} // namespace

class PaymentManagerTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    // Only the public half is filled in, in initTestCase; it verifies the signature on the order
    // strings Alipay received.
    RsaTestKeys merchant;
    // Lives as long as the test object because initTestCase gives the application its address as
    // delegate.
    AppDelegate appDelegate;
    // The shared singleton, so every test talks to the same manager and must reset its delegate in
    // init.
    RJPaymentManager *manager = RJPaymentManager::sharedManager();

    // An empty name is how the "no key configured" cases are written.
    static void writeSettings(const QString &privateKeyFile) { PaymentTestSettings::write(privateKeyFile); }

    // Only a payment the user made counts as paid.
    static void outcomes()
    {
        // Shared by the Alipay and WeChat outcome tests, so both channels map the same three
        // outcomes the same way: only Paid counts as paid.
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<bool>("paid");
        QTest::newRow("paid") << PaymentOutcome::Paid << true;
        QTest::newRow("cancelled") << PaymentOutcome::Cancelled << false;
        QTest::newRow("failed") << PaymentOutcome::Failed << false;
    }

    // The sheet stays open: a result comes back only by a URL the test opens.
    static void keepSheetOpen()
    {
        // Accepts the request but never calls the completion, so the sheet itself produces no
        // outcome.
        PaymentSheetPresenter::install(
            [](const PaymentSheetRequest &, std::function<void(PaymentOutcome)>) { return true; });
    }

    // The defaults pay WO1 at 25.00, which matches the 2500 that init seeds for it. The lambdas
    // capture outcome by reference, so it must outlive any callback still due.
    void aliPay(QObject *context, AlipayOutcome &outcome, const QString &amount = u"25.00"_s,
                const QString &tradeNo = u"WO1"_s)
    {
        manager->aliPayWithTradeNo(
            tradeNo, u"洗车服务"_s, u"0|5"_s, amount, context, [&outcome] { ++outcome.successes; },
            [&outcome] { ++outcome.failures; });
    }

    // Pays with the sheet left open, once the order is in Alipay's hands (it waits for the
    // merchant's key when the settings named it afresh).
    bool aliPayToTheSheet(QObject *context, AlipayOutcome &outcome)
    {
        keepSheetOpen();
        // receivedOrders accumulates from the last reset, so the count from before this payment is
        // the baseline.
        const qsizetype before = AlipayClient::shared().receivedOrders().size();
        aliPay(context, outcome);
        // qWaitFor returns false on timeout, which the callers turn into a failed QVERIFY.
        return QTest::qWaitFor([before] { return AlipayClient::shared().receivedOrders().size() == before + 1; });
    }

private slots:
    void initTestCase()
    {
        // Holds the key that verifies the signatures on orders.
        merchant.publicPem = PaymentTestSettings::noticeKeys().merchantPublicPem;
        // With no arguments it writes the merchant's own private key. Later tests overwrite the
        // key file and must put this key back.
        QVERIFY(PaymentTestSettings::writeMerchantKey());
        Application::sharedApplication()->setDelegate(&appDelegate);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
        // The QQ app id makes the "tencent1104000000" scheme that openURLRoutes expects sharing to
        // claim.
        SocialShareService::shared().setQQWithAppId(u"1104000000"_s, QString(), QString());
    }

    void init()
    {
        standin.reset();
        // The amount field is in fen (WO9 later fills it with Money::fenOf), so 2500 is the 25.00
        // that aliPay and the WeChat calls pay.
        PayableOrders::of(standin.server()).add({u"WO1"_s, u"13800138000"_s, RJPayTypeWash, 2500, 5});
        PayableOrders::of(standin.server()).add({u"WO2"_s, u"13800138000"_s, RJPayTypeWash, 2500, 5});
        // Undoes any test or data row that named another key file.
        writeSettings(u"merchant.pem"_s);
        AlipayClient::shared().reset();
        WeChatClient::shared().reset();
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        // Replaces a never-finishing presenter left by keepSheetOpen in an earlier test.
        PaymentSheetPresenter::install({});
        // A delegate from an earlier test may already be destroyed, so the manager starts each
        // test with none.
        manager->setDelegate(nullptr);
        // wechatResultForAGoneScreenIsDropped looks for a specific entry in this log, so earlier
        // entries must not count.
        ServiceCallLog::shared().clear();
    }

    void alipayOutcomeRunsOneCallback_data() { outcomes(); }

    void alipayOutcomeRunsOneCallback()
    {
        QFETCH(PaymentOutcome, outcome);
        QFETCH(bool, paid);
        AlipayClient::shared().setScriptedOutcome(outcome);
        QObject screen;
        AlipayOutcome result;
        aliPay(&screen, result);
        // Callbacks arrive asynchronously, so this waits instead of comparing once.
        QTRY_COMPARE(result.calls(), 1);
        QCOMPARE(result.successes, paid ? 1 : 0);

        // The signed order string, as Alipay received it.
        const QStringList orders = AlipayClient::shared().receivedOrders();
        QCOMPARE(orders.size(), 1);
        const QString order = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"WO1\""
                              u"&subject=\"洗车服务\"&body=\"0|5\"&total_fee=\"25.00\"&notify_url=\""_s
            + standin.baseUrl()
            + u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback\"&service=\"mobile.securitypay.pay\""
              u"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\""_s;
        QVERIFY(orders.first().startsWith(order + u"&sign=\""_s));
        QVERIFY(orders.first().endsWith(u"\"&sign_type=\"RSA\""_s));
        // Strips the 7 characters of &sign=" in front and the 17 of "&sign_type="RSA" behind,
        // which leaves only the signature.
        const QString signature = orders.first().mid(order.size() + 7).chopped(17);
        // The signature must cover the UTF-8 bytes of the unsigned string, including the Chinese
        // subject.
        QVERIFY(merchant.verifies(order.toUtf8(), signature));
    }

    void alipayStatusIsReadAsANumber_data()
    {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<bool>("paid");
        // Only 9000 counts as paid. A status that is not a number, or no status at all, counts as
        // a failure, not as an error or no result.
        QTest::newRow("9000") << QJsonObject{{u"resultStatus"_s, u"9000"_s}} << true;
        QTest::newRow("8000 processing") << QJsonObject{{u"resultStatus"_s, u"8000"_s}} << false;
        QTest::newRow("6002 network") << QJsonObject{{u"resultStatus"_s, u"6002"_s}} << false;
        QTest::newRow("not a number") << QJsonObject{{u"resultStatus"_s, u"paid"_s}} << false;
        QTest::newRow("missing") << QJsonObject{{u"memo"_s, u""_s}} << false;
    }

    void alipayStatusIsReadAsANumber()
    {
        QFETCH(QJsonObject, result);
        QFETCH(bool, paid);
        QObject screen;
        AlipayOutcome outcome;
        // The sheet stays open, so no scripted outcome arrives and the URL below is the only
        // source of a result.
        QVERIFY(aliPayToTheSheet(&screen, outcome));
        QCOMPARE(outcome.calls(), 0);
        // The result is delivered during handleOpenURL itself: the counts right after are compared
        // without waiting.
        QVERIFY(
            Application::sharedApplication()->handleOpenURL(alipayReturn(result), AlipayClient::sourceApplication()));
        QCOMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.successes, paid ? 1 : 0);
    }

    void alipayFailuresOnTheWayAreFailures_data()
    {
        QTest::addColumn<QString>("keyFile");
        QTest::addColumn<bool>("otherMerchant");
        QTest::addColumn<bool>("reachesAlipay");
        // An empty key file name, as in settings that name no key.
        QTest::newRow("no key configured") << QString() << false << false;
        QTest::newRow("key file missing") << u"nowhere.pem"_s << false << false;
        // Names an existing settings file whose content is not a key.
        QTest::newRow("not a key") << u"services.ini"_s << false << false;
        // In a file of its own: the app reads a key file it was named once, so the next case,
        // naming merchant.pem again, reads the merchant's own key afresh.
        QTest::newRow("signature Alipay refuses") << u"other-merchant.pem"_s << true << true;
    }

    void alipayFailuresOnTheWayAreFailures()
    {
        QFETCH(QString, keyFile);
        QFETCH(bool, otherMerchant);
        QFETCH(bool, reachesAlipay);
        // A merchant key the payment services do not know signs the order.
        if (otherMerchant)
            QVERIFY(PaymentTestSettings::writeMerchantKey(RsaTestKeys::generate(1024).privatePem, keyFile));
        writeSettings(keyFile);
        // Alipay would report Paid, so any failure here comes from the key or the signature.
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QObject screen;
        AlipayOutcome outcome;
        // A key that failed once fails every payment, each with its failure.
        aliPay(&screen, outcome);
        QTRY_COMPARE(outcome.calls(), 1);
        aliPay(&screen, outcome);
        QTRY_COMPARE(outcome.calls(), 2);
        QCOMPARE(outcome.failures, 2);
        // Key failures stop the payment before Alipay; only the foreign-key row sends both orders,
        // and both still fail.
        QCOMPARE(AlipayClient::shared().receivedOrders().size(), reachesAlipay ? 2 : 0);
    }

    // The key is read and checked once and kept: a key file changed afterwards changes nothing.
    void merchantKeyIsReadOnce()
    {
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QObject screen;
        AlipayOutcome outcome;
        aliPay(&screen, outcome);
        QTRY_COMPARE(outcome.successes, 1);
        // Overwrites the key file with non-key text; the second payment still succeeds because the
        // key read before is kept.
        QVERIFY(PaymentTestSettings::writeMerchantKey("not a key"));
        // Another order: the first one is paid, and Alipay takes no second payment for it.
        aliPay(&screen, outcome, u"25.00"_s, u"WO2"_s);
        QTRY_COMPARE(outcome.successes, 2);
        // Puts the merchant's key back so later tests and runs read a valid file.
        QVERIFY(PaymentTestSettings::writeMerchantKey());
    }

    // An order row with a broken level makes a deposit of 0 or less: it is never signed or sent,
    // and the paying screen hears of a failure.
    void onlyAmountsAboveZeroArePaid_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("weChat");
        QTest::addColumn<bool>("payable");
        // Each rejected amount is tried on both channels, in rows named like "Alipay -0.01".
        for (const bool weChat : {false, true}) {
            const char *channel = weChat ? "WeChat" : "Alipay";
            // Zero, negatives, empty, non-numeric, exponent form, a leading space, three decimals
            // and nan must all be refused.
            for (const char *amount : {"0", "0.00", "-3000", "-0.01", "", "abc", "1e3", " 25.00", "25.001", "nan"})
                QTest::addRow("%s %s", channel, amount) << QString::fromLatin1(amount) << weChat << false;
        }
        QTest::newRow("WeChat 25.00") << u"25.00"_s << true << true;
        QTest::newRow("Alipay one fen") << u"0.01"_s << false << true;
        QTest::newRow("Alipay one decimal") << u"25.5"_s << false << true;
        QTest::newRow("Alipay whole yuan") << u"3000"_s << false << true;
    }

    void onlyAmountsAboveZeroArePaid()
    {
        QFETCH(QString, amount);
        QFETCH(bool, weChat);
        QFETCH(bool, payable);
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        if (weChat) {
            PayingScreen screen;
            manager->setDelegate(&screen);
            // WO1 is due at 2500, so only 25.00 passes the server. The prepay count below also
            // shows that a refused amount never reaches the server.
            manager->wechatPayWithOrderId(u"WO1"_s, amount, RJPayTypeWash, u"13800138000"_s, 5);
            QTRY_COMPARE(screen.results, QList<bool>{payable});
            QCOMPARE(standin->requests(prepayPath).size(), payable ? 1 : 0);
        } else {
            QObject screen;
            AlipayOutcome outcome;
            // An order due at that amount: Alipay takes no money that cannot pay its order.
            PayableOrders::of(standin.server())
                .add({u"WO9"_s, u"13800138000"_s, RJPayTypeWash, Money::fenOf(amount).value_or(0), 0});
            aliPay(&screen, outcome, amount, u"WO9"_s);
            QTRY_COMPARE(outcome.calls(), 1);
            QCOMPARE(outcome.successes, payable ? 1 : 0);
            const QStringList orders = AlipayClient::shared().receivedOrders();
            QCOMPARE(orders.size(), payable ? 1 : 0);
            if (payable)
                QVERIFY(orders.first().contains(u"&total_fee=\""_s + amount + u'"'));
        }
    }

    // An order number from a server reply that would add a pair of its own is never signed.
    void orderNumberThatBreaksItsPairFailsThePayment()
    {
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        QObject screen;
        AlipayOutcome outcome;
        // The quote and & in the trade number would end the out_trade_no value and start a second
        // total_fee pair, so the payment fails before anything is signed or sent.
        manager->aliPayWithTradeNo(
            u"YY1\"&total_fee=\"0.01"_s, u"买车订金"_s, u"2|0"_s, u"3000"_s, &screen,
            [&outcome] { ++outcome.successes; }, [&outcome] { ++outcome.failures; });
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.failures, 1);
        QVERIFY(AlipayClient::shared().receivedOrders().isEmpty());
    }

    void alipayResultForAGoneScreenIsDropped_data()
    {
        QTest::addColumn<bool>("signs");
        QTest::newRow("paid") << true;
        QTest::newRow("signing failed") << false;
    }

    void alipayResultForAGoneScreenIsDropped()
    {
        QFETCH(bool, signs);
        // Naming no key also covers the path where signing fails and the failure callback would be
        // due.
        if (!signs)
            writeSettings(QString());
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        AlipayOutcome gone;
        auto *screen = new QObject;
        aliPay(screen, gone);
        // The context is gone before any result can come, so neither of its callbacks may run.
        delete screen;
        // Results come back in order: once the next one is in, the first was handled.
        QObject next;
        AlipayOutcome later;
        aliPay(&next, later);
        QTRY_COMPARE(later.calls(), 1);
        QCOMPARE(gone.calls(), 0);
    }

    void wechatOutcomeReachesTheDelegate_data() { outcomes(); }

    void wechatOutcomeReachesTheDelegate()
    {
        QFETCH(PaymentOutcome, outcome);
        QFETCH(bool, paid);
        WeChatClient::shared().setScriptedOutcome(outcome);
        PayingScreen screen;
        manager->setDelegate(&screen);
        // True after init, because reset and registerApp leave WeChat installed.
        QVERIFY(manager->isWechatInstalled());
        manager->wechatPayWithOrderId(u"WO1"_s, u"25.00"_s, RJPayTypeWash, u"13800138000"_s, 5);
        QTRY_COMPARE(screen.results, QList<bool>{paid});

        const QList<StandinRequest> requests = standin->requests(prepayPath);
        QCOMPARE(requests.size(), 1);
        const QJsonObject sent = requests.first().json;
        // The prepay request body: RJPayTypeWash is sent as 0, and the last argument goes out as
        // goldNum.
        QCOMPARE(sent,
                 (QJsonObject{{u"mobileNo"_s, u"13800138000"_s},
                              {u"orderNo"_s, u"WO1"_s},
                              {u"payMoney"_s, u"25.00"_s},
                              {u"payType"_s, 0},
                              {u"goldNum"_s, 5}}));
        const QList<WeChatPayRequest> payments = WeChatClient::shared().sentRequests();
        QCOMPARE(payments.size(), 1);
        QCOMPARE(payments.first().partnerId, u"1230000109"_s);
        QVERIFY(payments.first().prepayId.startsWith(u"wx"_s));
        // The nonce and the sign are both 32 characters long.
        QCOMPARE(payments.first().nonceStr.size(), 32);
        // The timestamp must be within 600 seconds of now, in either direction.
        QVERIFY(qAbs(qint64(payments.first().timeStamp) - QDateTime::currentSecsSinceEpoch()) < 600);
        QCOMPARE(payments.first().package, u"Sign=WXPay"_s);
        QCOMPARE(payments.first().sign.size(), 32);
        // The amount the server's prepay order is for, which the WeChat sheet shows.
        QCOMPARE(payments.first().amount, u"25.00"_s);
        QCOMPARE(payments.first().body, u"洗车"_s);
    }

    void wechatFailuresOnTheWayReachTheDelegate_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("payMoney");
        QTest::addColumn<std::optional<StandinReply>>("reply");
        QTest::addColumn<bool>("installed");
        QTest::newRow("order unknown") << u"WO404"_s << u"25.00"_s << std::optional<StandinReply>() << true;
        // WO1 is due at 2500, so 0.01 does not match the order.
        QTest::newRow("amount not the order's") << u"WO1"_s << u"0.01"_s << std::optional<StandinReply>() << true;
        QTest::newRow("server error") << u"WO1"_s << u"25.00"_s
                                      << std::optional(StandinReply::raw("oops", "text/html", 500)) << true;
        QTest::newRow("prepay without object")
            << u"WO1"_s << u"25.00"_s << std::optional(StandinReply::json({{u"status"_s, u"0"_s}})) << true;
        // A prepay id wrapped under the success envelope instead of at the top level is refused.
        QTest::newRow("prepay under data")
            << u"WO1"_s << u"25.00"_s << std::optional(StandinReply::success(QJsonObject{{u"prepayId"_s, u"wx1"_s}}))
            << true;
        QTest::newRow("WeChat missing") << u"WO1"_s << u"25.00"_s << std::optional<StandinReply>() << false;
    }

    void wechatFailuresOnTheWayReachTheDelegate()
    {
        QFETCH(QString, orderId);
        QFETCH(QString, payMoney);
        QFETCH(std::optional<StandinReply>, reply);
        QFETCH(bool, installed);
        if (reply)
            standin->setReply(prepayPath, *reply);
        WeChatClient::shared().setAppInstalled(installed);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        PayingScreen screen;
        manager->setDelegate(&screen);
        manager->wechatPayWithOrderId(orderId, payMoney, RJPayTypeWash, u"13800138000"_s, 5);
        // Every failure reaches the delegate as exactly one false, and nothing is sent to WeChat.
        QTRY_COMPARE(screen.results, QList<bool>{false});
        QVERIFY(WeChatClient::shared().sentRequests().isEmpty());
    }

    void wechatResultForAGoneScreenIsDropped()
    {
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        auto *screen = new PayingScreen;
        manager->setDelegate(screen);
        manager->wechatPayWithOrderId(u"WO1"_s, u"25.00"_s, RJPayTypeWash, u"13800138000"_s, 5);
        // Destroying the delegate clears the manager's pointer to it, which the next line checks.
        delete screen;
        QCOMPARE(manager->delegate(), nullptr);
        // The response still comes back through the app's URL opening, with nobody to tell.
        QTRY_VERIFY(ServiceCallLog::shared().calls().contains(u"wechat.handleOpenURL pay"_s));
    }

    // A WeChat response that names no prepay order of this run (another run's, or none) is told
    // to no payment: the delegate with a sheet up would take it for its own. The payment's own
    // response still reaches the delegate of the moment.
    void wechatResponseNamingNoPrepayOrderOfThisRunGoesNowhere()
    {
        // The sheet stays open, so only the responses built by hand below reach the manager.
        keepSheetOpen();
        PayingScreen first;
        PayingScreen second;
        manager->setDelegate(&first);
        manager->wechatPayWithOrderId(u"WO1"_s, u"25.00"_s, RJPayTypeWash, u"13800138000"_s, 5);
        // Waits until the request carrying the prepay id has reached WeChat, so the id can be read
        // back.
        QTRY_COMPARE(WeChatClient::shared().sentRequests().size(), 1);
        const QString prepayId = WeChatClient::shared().sentRequests().first().prepayId;
        // Swaps in a second delegate: a response goes to the delegate of the moment, not to the
        // one that started the payment.
        manager->setDelegate(&second);
        // One id that is not this run's and one empty id; neither may reach any delegate.
        for (const QString &foreign : {u"wx20150312000000ffffffffffffffff"_s, QString()}) {
            WeChatResponse response;
            response.type = WeChatResponseType::Payment;
            response.prepayId = foreign;
            // Feeds the response straight into the manager, bypassing URL routing.
            manager->onResp(response);
        }
        QVERIFY(first.results.isEmpty());
        QVERIFY(second.results.isEmpty());

        WeChatResponse own;
        own.type = WeChatResponseType::Payment;
        own.prepayId = prepayId;
        manager->onResp(own);
        // Only the response with this run's prepay id is delivered, as success, to the current
        // delegate.
        QCOMPARE(second.results, QList<bool>{true});
        QVERIFY(first.results.isEmpty());
    }

    void openURLRoutes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("alipayCalls");
        QTest::addColumn<int>("wechatResults");
        const QString alipay = AlipayClient::sourceApplication();
        const QString wechat = WeChatClient::sourceApplication();
        // The sharing scheme is claimed even when the URL comes from Alipay.
        QTest::newRow("sharing first, even from Alipay") << u"tencent1104000000://qzapp"_s << alipay << true << 0 << 0;
        QTest::newRow("sharing back from WeChat")
            << weChatAppId + u"://platformId=wechat"_s << wechat << true << 0 << 0;
        QTest::newRow("Alipay result") << alipayReturn({{u"resultStatus"_s, u"9000"_s}}).toString() << alipay << true
                                       << 1 << 0;
        // A response that names no prepay order of this run is nobody's, the delegate's neither.
        QTest::newRow("WeChat payment of no order")
            << weChatAppId + u"://pay/?returnKey=&ret=-2"_s << wechat << true << 0 << 0;
        // An unknown scheme from an unknown source is left unhandled.
        QTest::newRow("nobody's") << u"other://x"_s << u"com.example"_s << false << 0 << 0;
    }

    void openURLRoutes()
    {
        QFETCH(QString, url);
        QFETCH(QString, source);
        QFETCH(bool, handled);
        QFETCH(int, alipayCalls);
        QFETCH(int, wechatResults);
        QObject alipayScreen;
        AlipayOutcome alipayOutcome;
        // An Alipay payment waits with its sheet open and a WeChat delegate is set, so each row
        // shows which of them, if any, a URL reaches.
        QVERIFY(aliPayToTheSheet(&alipayScreen, alipayOutcome));
        PayingScreen screen;
        manager->setDelegate(&screen);

        QCOMPARE(Application::sharedApplication()->handleOpenURL(QUrl(url), source), handled);
        QCOMPARE(alipayOutcome.calls(), alipayCalls);
        QCOMPARE(screen.results.size(), wechatResults);
    }
};

VELMORA_TEST_MAIN(PaymentManagerTest)
#include "tst_payment_manager.moc"
