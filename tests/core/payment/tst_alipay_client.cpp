#include "core/payment/RSADataSigner.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/PaidTradeRecord.h"
#include "platform/base/PaymentNoticeSender.h"
#include "platform/base/ServiceSettings.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/Window.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/NoticeKeepingFault.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PaymentOutcome)

namespace {

const QString scheme = u"velmoraScheme"_s;
const QString noticePath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString order = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"WO1\""
                      u"&subject=\"洗车服务\"&body=\"0|5\"&total_fee=\"25.00\""_s;

// The app's side: URLs from the Alipay app go back to the client.
class Router : public ApplicationDelegate
{
public:
    bool openURL(Application *, const QUrl &url, const QString &source, const QVariant &) override
    {
        if (source != AlipayClient::sourceApplication())
            return false;
        AlipayClient::shared().processOrderWithPaymentResult(
            url, [this](const QVariantMap &result) { standby.append(result); });
        return true;
    }
    QList<QVariantMap> standby;
};

QString signedOrder(const QString &text, const QByteArray &privateKey)
{
    const std::optional<QString> signature = RSADataSigner(privateKey).signString(text);
    return text + u"&sign=\""_s + signature.value_or(QString()) + u"\"&sign_type=\"RSA\""_s;
}

} // namespace

class AlipayClientTest : public QObject
{
    Q_OBJECT

    RsaTestKeys merchant;
    RsaTestKeys stranger;
    Router router;
    AlipayClient &client = AlipayClient::shared();
    StandinFixture standin;

    // Pays and waits for the result the app is handed.
    QVariantMap pay(const QString &orderString)
    {
        QObject context;
        std::optional<QVariantMap> result;
        client.payOrder(orderString, scheme, &context, [&result](const QVariantMap &r) { result = r; });
        if (!QTest::qWaitFor([&result] { return result.has_value(); }))
            return {{u"timedOut"_s, true}};
        return *result;
    }

private slots:
    void initTestCase()
    {
        merchant = RsaTestKeys::generate(1024);
        stranger = RsaTestKeys::generate(1024);
        Application::sharedApplication()->setDelegate(&router);
        // Alipay's own key, to sign its notices with.
        PaymentTestSettings::write(QString());
    }

    void init()
    {
        client.reset();
        client.setMerchantPublicKey(merchant.publicPem);
        router.standby.clear();
    }

    void scriptedOutcomesReturnTheirStatus_data()
    {
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<QString>("status");
        QTest::newRow("paid") << PaymentOutcome::Paid << u"9000"_s;
        QTest::newRow("cancelled") << PaymentOutcome::Cancelled << u"6001"_s;
        QTest::newRow("failed") << PaymentOutcome::Failed << u"4000"_s;
    }

    void scriptedOutcomesReturnTheirStatus()
    {
        QFETCH(PaymentOutcome, outcome);
        QFETCH(QString, status);
        client.setScriptedOutcome(outcome);
        const QString orderString = signedOrder(order, merchant.privatePem);
        const QVariantMap result = pay(orderString);
        QCOMPARE(result.value(u"resultStatus"_s).toString(), status);
        QCOMPARE(client.receivedOrders(), QStringList{orderString});
        QVERIFY(router.standby.isEmpty());
    }

    // Playing Alipay's server, the stand-in tells the order's notify_url of a paid order, in a
    // form with every value percent-encoded; an order not paid tells nobody.
    void paidOrdersAreNoticedToTheMerchant_data()
    {
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<bool>("noticed");
        QTest::newRow("paid") << PaymentOutcome::Paid << true;
        QTest::newRow("cancelled") << PaymentOutcome::Cancelled << false;
        QTest::newRow("failed") << PaymentOutcome::Failed << false;
    }

    void paidOrdersAreNoticedToTheMerchant()
    {
        QFETCH(PaymentOutcome, outcome);
        QFETCH(bool, noticed);
        standin.reset();
        PayableOrders &orders = standin->state().payableOrders();
        orders.add({u"WO1"_s, u"13800138000"_s, 0, 2500, 0});
        orders.add({u"WO+2"_s, u"13800138000"_s, 0, 2500, 0});
        const QString notifyUrl = u"&notify_url=\""_s + standin.baseUrl() + noticePath + u"\""_s;
        client.setScriptedOutcome(outcome);
        pay(signedOrder(order + notifyUrl, merchant.privatePem));

        // A paid one after it: once its notice is in, any notice of the first would be too.
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QString later = order + notifyUrl;
        later.replace(u"out_trade_no=\"WO1\""_s, u"out_trade_no=\"WO+2\""_s);
        QCOMPARE(pay(signedOrder(later, merchant.privatePem)).value(u"resultStatus"_s).toString(), u"9000"_s);
        // Signed with Alipay's own key, the notice settles the order at the merchant's server.
        QTRY_COMPARE(orders.find(u"WO+2"_s)->amountFen, 0);
        QTRY_COMPARE(PaymentNoticeSender::shared().pendingCount(), 0);
        QCOMPARE(orders.find(u"WO1"_s)->amountFen, noticed ? 0 : 2500);
        const QList<StandinRequest> notices = standin->requests(noticePath);
        QCOMPARE(notices.size(), noticed ? 2 : 1);
        const StandinRequest notice = notices.first();
        QCOMPARE(notice.contentType, "application/x-www-form-urlencoded"_ba);
        QCOMPARE(notice.form.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"洗车服务"_s);
        QCOMPARE(notice.form.queryItemValue(u"total_fee"_s), u"25.00"_s);
        QCOMPARE(notice.form.queryItemValue(u"trade_status"_s), u"TRADE_SUCCESS"_s);
        QCOMPARE(notice.form.queryItemValue(u"sign_type"_s), u"RSA2"_s);
    }

    // The notice is kept before the money is taken. The record's answer decides: granted, paid;
    // refused for good, a failure with its reason; refused because another payment of the order is
    // under way, "processing" with its reason. A claim unanswered within its time-out returns
    // "processing" at once and is asked again by the same trade until answered; the outcome then
    // comes again, to the standby callback, as the payment's own was used. Every result names its order.
    void theClaimsAnswerIsReturned_data()
    {
        QTest::addColumn<QString>("before"); // what holds the order before the payment
        QTest::addColumn<bool>("late");      // the record answers after the claim's time-out
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("memo");
        QTest::newRow("granted") << QString() << false << QStringList{u"9000"_s} << QString();
        QTest::newRow("paid already") << u"paid"_s << false << QStringList{u"4000"_s} << u"该订单已支付"_s;
        QTest::newRow("another payment under way")
            << u"claimed"_s << false << QStringList{u"8000"_s} << u"该订单正在支付中，请稍后再试"_s;
        QTest::newRow("granted late") << QString() << true << QStringList{u"8000"_s, u"9000"_s} << QString();
        QTest::newRow("refused late") << u"paid"_s << true << QStringList{u"8000"_s, u"4000"_s} << u"该订单已支付"_s;
    }

    void theClaimsAnswerIsReturned()
    {
        QFETCH(QString, before);
        QFETCH(bool, late);
        QFETCH(QStringList, statuses);
        QFETCH(QString, memo);
        standin.reset();
        DemoState &state = standin->state();
        PayableOrders &orders = state.payableOrders();
        orders.add({u"WO1"_s, u"13800138000"_s, 0, 2500, 0});
        if (before == u"paid"_s)
            orders.markPaid(u"WO1"_s);
        else if (before == u"claimed"_s)
            QVERIFY(!PaidTrades::claim(state, u"WO1"_s, u"wechat"_s, u"W0"_s, 2500));
        const QString claimPath = u"/payservice/claimTrade"_s;
        const auto restore = qScopeGuard([] { PaidTradeRecord::setClaimTimeout(std::chrono::milliseconds(15000)); });
        if (late)
            PaidTradeRecord::setClaimTimeout(std::chrono::milliseconds(300));
        standin->holdReplies(claimPath);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QObject context;
        QList<QVariantMap> results;
        client.payOrder(
            signedOrder(order + u"&notify_url=\""_s + standin.baseUrl() + noticePath + u"\""_s, merchant.privatePem),
            scheme, &context, [&results](const QVariantMap &r) { results.append(r); });
        QTRY_VERIFY(standin->heldReplyCount(claimPath) >= 1);
        QCOMPARE(PaymentNoticeSender::shared().keptCount(), 1);
        if (late) {
            QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 60000);
            QCOMPARE(results.first().value(u"memo"_s).toString(), u"支付结果确认中"_s);
            QTRY_VERIFY_WITH_TIMEOUT(standin->requests(claimPath).size() >= 2, 60000);
        }
        standin->releaseReplies(claimPath);
        QTRY_COMPARE_WITH_TIMEOUT(results.size() + router.standby.size(), statuses.size(), 60000);
        QTRY_COMPARE(PaymentNoticeSender::shared().pendingCount(), 0);
        QCOMPARE(results.size(), 1);
        QStringList returned;
        for (const QVariantMap &result : results + router.standby) {
            returned.append(result.value(u"resultStatus"_s).toString());
            QCOMPARE(result.value(u"outTradeNo"_s).toString(), u"WO1"_s);
        }
        QCOMPARE(returned, statuses);
        QCOMPARE((results + router.standby).last().value(u"memo"_s).toString(), memo);
        const QSet<QString> trades = MoneyChecks::claimedTrades(standin.server());
        QCOMPARE(trades.size(), 1);
        QCOMPARE(PaymentNoticeSender::shared().keptCount(), 0);
        // Paid once by the granted trade; nothing else taken or to return.
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, statuses.last() == u"9000"_s ? 1 : 0,
                           before != u"claimed"_s, before.isEmpty() ? *trades.cbegin() : QString(), 2500);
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
        standin.reset();
        standin->state().payableOrders().add({u"WO1"_s, u"13800138000"_s, 0, 2500, 0});
        client.setScriptedOutcome(PaymentOutcome::Paid);
        const QString orderString =
            signedOrder(order + u"&notify_url=\""_s + standin.baseUrl() + noticePath + u"\""_s, merchant.privatePem);
        QObject context;
        std::optional<QVariantMap> result;
        {
            const NoticeKeepingFault fault(diskFull ? NoticeKeepingFault::Kind::DiskFull
                                                    : NoticeKeepingFault::Kind::ReadOnlyFolder);
            if (!fault.isSet())
                QSKIP("the fault cannot be brought about here (a read-only folder takes root)");
            client.payOrder(orderString, scheme, &context, [&result](const QVariantMap &r) { result = r; });
        }
        QTRY_VERIFY(result);
        QCOMPARE(result->value(u"resultStatus"_s).toString(), u"4000"_s);
        QCOMPARE(result->value(u"memo"_s).toString(), QString());
        QCOMPARE(QDir(PaymentNoticeSender::folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Nothing claimed, paid or to return.
        QVERIFY(MoneyChecks::claimedTrades(standin.server()).isEmpty());
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }

    void badSignaturesAreRefused_data()
    {
        QTest::addColumn<QString>("orderString");
        QTest::addColumn<bool>("merchantKnown");
        const QString good = signedOrder(order, merchant.privatePem);
        QString tampered = good;
        tampered.replace(u"total_fee=\"25.00\""_s, u"total_fee=\"0.01\""_s);
        QTest::newRow("amount changed after signing") << tampered << true;
        QTest::newRow("another merchant's key") << signedOrder(order, stranger.privatePem) << true;
        QTest::newRow("no signature") << order << true;
        QTest::newRow("signature not base64") << order + u"&sign=\"%%%\"&sign_type=\"RSA\""_s << true;
        QString md5 = good;
        md5.replace(u"sign_type=\"RSA\""_s, u"sign_type=\"MD5\""_s);
        QTest::newRow("other algorithm") << md5 << true;
        QTest::newRow("merchant key unknown") << good << false;
    }

    void badSignaturesAreRefused()
    {
        QFETCH(QString, orderString);
        QFETCH(bool, merchantKnown);
        if (!merchantKnown)
            client.reset();
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QCOMPARE(pay(orderString).value(u"resultStatus"_s).toString(), u"4000"_s);
    }

    void merchantKeyComesFromTheSettingsFile()
    {
        client.reset();
        client.setScriptedOutcome(PaymentOutcome::Paid);
        const QString dir = TestSupport::dataDirectory();
        QFile file(dir + u"/merchant-public.pem"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(merchant.publicPem);
        file.close();
        {
            QSettings settings(dir + u"/services.ini"_s, QSettings::IniFormat);
            settings.setValue(u"alipay/publicKeyFile"_s, u"merchant-public.pem"_s);
        }
        ServiceSettings::setFilePath(dir + u"/services.ini"_s);
        const QVariantMap result = pay(signedOrder(order, merchant.privatePem));
        PaymentTestSettings::write(QString());
        QCOMPARE(result.value(u"resultStatus"_s).toString(), u"9000"_s);
    }

    void resultForAGoneContextIsDropped()
    {
        client.setScriptedOutcome(PaymentOutcome::Paid);
        const QString orderString = signedOrder(order, merchant.privatePem);
        bool firstCalled = false;
        auto *gone = new QObject;
        client.payOrder(orderString, scheme, gone, [&firstCalled](const QVariantMap &) { firstCalled = true; });
        delete gone;
        // Results come back in order: once the second is in, the first was handled.
        QCOMPARE(pay(orderString).value(u"resultStatus"_s).toString(), u"9000"_s);
        QVERIFY(!firstCalled);
        QVERIFY(router.standby.isEmpty());
    }

    void resultWithNobodyWaitingGoesToStandby()
    {
        QUrl url(scheme + u"://safepay/"_s);
        url.setQuery(QString::fromLatin1(QUrl::toPercentEncoding(u"{\"resultStatus\":\"9000\"}"_s)));
        QVERIFY(Application::sharedApplication()->handleOpenURL(url, AlipayClient::sourceApplication()));
        QCOMPARE(router.standby.size(), 1);
        QCOMPARE(router.standby.first().value(u"resultStatus"_s).toString(), u"9000"_s);
    }

    // One payment app at a time: a second order while a sheet waits is refused at once, and
    // the sheet shown still answers its own order, a press begun before it settled paying nothing.
    void aSecondSheetIsRefused()
    {
        PaymentSheet::install();
        Window window;
        window.setRootViewController(new Screen);
        window.makeKeyAndVisible();
        client.setMerchantPublicKey(merchant.publicPem);
        QObject context;
        std::optional<QVariantMap> first;
        std::optional<QVariantMap> second;
        client.payOrder(signedOrder(order, merchant.privatePem), scheme, &context,
                        [&first](const QVariantMap &r) { first = r; });
        PaymentSheet *sheet = PaymentSheet::shown();
        QVERIFY(sheet);
        client.payOrder(signedOrder(order, merchant.privatePem), scheme, &context,
                        [&second](const QVariantMap &r) { second = r; });
        QTRY_VERIFY(second);
        QCOMPARE(second->value(u"resultStatus"_s).toString(), u"4000"_s);
        QCOMPARE(window.findChildren<PaymentSheet *>().size(), 1);
        QCOMPARE(PaymentSheet::shown(), sheet);
        QVERIFY(!first);

        QVERIFY(!sheet->acceptsPresses());
        QTest::mousePress(sheet->payButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->acceptsPresses());
        QTest::mouseRelease(sheet->payButton(), Qt::LeftButton);
        QCOMPARE(PaymentSheet::shown(), sheet);
        sheet->payButton()->click();
        QTRY_VERIFY(first);
        QCOMPARE(first->value(u"resultStatus"_s).toString(), u"9000"_s);
        PaymentSheetPresenter::install({});
    }

    void userAnswersOnTheSheet_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("status");
        QTest::newRow("pay") << 0 << u"9000"_s;
        QTest::newRow("cancel") << 1 << u"6001"_s;
        QTest::newRow("sheet closed") << 2 << u"6001"_s;
    }

    void userAnswersOnTheSheet()
    {
        QFETCH(int, action);
        QFETCH(QString, status);
        PaymentSheet::install();
        Window window;
        window.setRootViewController(new Screen);
        window.makeKeyAndVisible();

        QObject context;
        std::optional<QVariantMap> result;
        // A deposit in whole yuan, as the car detail writes it.
        QString deposit = order;
        deposit.replace(u"total_fee=\"25.00\""_s, u"total_fee=\"2000\""_s);
        client.payOrder(signedOrder(deposit, merchant.privatePem), scheme, &context,
                        [&result](const QVariantMap &r) { result = r; });
        auto *sheet = window.findChild<PaymentSheet *>();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->findChild<QLabel *>(u"paymentSheetSubject"_s)->text(), u"洗车服务"_s);
        QCOMPARE(sheet->findChild<QLabel *>(u"paymentSheetAmount"_s)->text(), u"¥ 2000.00"_s);
        const QImage button = sheet->payButton()->grab().toImage();
        QCOMPARE(button.pixelColor(button.width() / 2, 4), QColor(0x16, 0x77, 0xff));
        QVERIFY(!result);
        QTRY_VERIFY(sheet->acceptsPresses());
        if (action == 0)
            sheet->payButton()->click();
        else if (action == 1)
            sheet->cancelButton()->click();
        else
            delete sheet;
        QTRY_VERIFY(result);
        QCOMPARE(result->value(u"resultStatus"_s).toString(), status);
        QTRY_VERIFY(!window.findChild<PaymentSheet *>());
        PaymentSheetPresenter::install({});
    }
};

VELMORA_TEST_MAIN(AlipayClientTest)
#include "tst_alipay_client.moc"
