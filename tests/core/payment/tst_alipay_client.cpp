#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/PaymentNoticeHandover.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/Window.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/DataFolderFault.h"
#include "tests/support/DueOrders.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/NetworkBetween.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnjudgedAsks.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PaymentOutcome)
Q_DECLARE_METATYPE(NetworkBetween::Answers)

namespace {

const QString scheme = u"velmoraScheme"_s;
const QString noticePath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString payPath = u"/payservice/pay"_s;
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

} // namespace

class AlipayClientTest : public QObject
{
    Q_OBJECT

    QByteArray merchantKey;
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
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, 30000))
            return {{u"timedOut"_s, true}};
        return *result;
    }

    // The stand-in afresh with WO1 due at 25 yuan: its order string, signed by the merchant.
    QString dueOrder()
    {
        standin.reset();
        DueOrders::add(standin.server(), u"WO1"_s, 2500);
        return DueOrders::signedAlipayOrder(order + u"&notify_url=\""_s + standin.baseUrl() + noticePath + u"\""_s,
                                            merchantKey);
    }

    // The statuses returned, to the payment and then to the standby callback.
    static QStringList statusesOf(const QList<QVariantMap> &results)
    {
        QStringList statuses;
        for (const QVariantMap &result : results)
            statuses.append(result.value(u"resultStatus"_s).toString());
        return statuses;
    }

    // WO1 paid once at 25 yuan by the one payment the services answered "paid", its notice taken once.
    void checkPaidOnce() { MoneyChecks::checkPaidOnce(standin.server(), u"WO1"_s, noticePath, 2500); }

    // `orderString` paid, its outcome scripted paid: the payment's one answer (into `results`
    // while `context` lives) says it is being confirmed.
    void payUntilBeingConfirmed(const QString &orderString, QObject &context, QList<QVariantMap> &results)
    {
        client.setScriptedOutcome(PaymentOutcome::Paid);
        client.payOrder(orderString, scheme, &context, [&results](const QVariantMap &r) { results.append(r); });
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 30000);
        QCOMPARE(statusesOf(results), QStringList{u"8000"_s});
        QCOMPARE(results.first().value(u"memo"_s).toString(), u"支付结果确认中"_s);
    }

    // Asked again until the services judged it, WO1 is told paid to the standby callback and paid once.
    void checkToldStandbyPaid()
    {
        QTRY_COMPARE_WITH_TIMEOUT(router.standby.size(), 1, 30000);
        QCOMPARE(statusesOf(router.standby), QStringList{u"9000"_s});
        QCOMPARE(router.standby.first().value(u"outTradeNo"_s).toString(), u"WO1"_s);
        checkPaidOnce();
    }

private slots:
    void initTestCase()
    {
        // The merchant whose order strings the in-process payment services check.
        merchantKey = PaymentTestSettings::noticeKeys().merchantPrivatePem;
        stranger = RsaTestKeys::generate(1024);
        Application::sharedApplication()->setDelegate(&router);
        PaymentTestSettings::write(QString());
    }

    void init()
    {
        client.reset();
        router.standby.clear();
    }

    void cleanup()
    {
        standin->releaseReplies(payPath);
        PaymentTestSettings::setPayServiceUrl(standin.baseUrl());
        PayServiceClient::setReplyTimeout(std::chrono::milliseconds(15000));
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
        const QString orderString = dueOrder();
        client.setScriptedOutcome(outcome);
        const QVariantMap result = pay(orderString);
        QCOMPARE(result.value(u"resultStatus"_s).toString(), status);
        QCOMPARE(result.value(u"outTradeNo"_s).toString(), u"WO1"_s);
        QCOMPARE(client.receivedOrders(), QStringList{orderString});
        QVERIFY(router.standby.isEmpty());
        if (outcome == PaymentOutcome::Paid) {
            // What the services paid is the order string exactly as the app handed it over.
            QCOMPARE(standin->requests(payPath).first().json.value(u"orderString"_s).toString(), orderString);
            checkPaidOnce();
        } else {
            QVERIFY(standin->requests(payPath).isEmpty());
            MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
        }
    }

    // Only the services' answer ends a payment. Answered in time, it is returned; held past the
    // time-out, "being confirmed" is returned at once, the same payId is asked again, and the
    // answer comes again, to the standby callback, as the payment's own was used. Every result
    // names its order.
    void theServicesAnswerIsReturned_data()
    {
        QTest::addColumn<bool>("paidElsewhere");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("memo");
        QTest::newRow("paid") << false << false << QStringList{u"9000"_s} << QString();
        QTest::newRow("paid by another run") << true << false << QStringList{u"4000"_s} << u"该订单已支付"_s;
        QTest::newRow("paid, answered late") << false << true << QStringList{u"8000"_s, u"9000"_s} << QString();
        QTest::newRow("paid by another run, answered late")
            << true << true << QStringList{u"8000"_s, u"4000"_s} << u"该订单已支付"_s;
    }

    void theServicesAnswerIsReturned()
    {
        QFETCH(bool, paidElsewhere);
        QFETCH(bool, late);
        QFETCH(QStringList, statuses);
        QFETCH(QString, memo);
        const QString orderString = dueOrder();
        // Another run pays the order once this one's sheet rose on it.
        QObject watch;
        QString paidByOther;
        if (paidElsewhere)
            connect(&standin.server(), &StandinServer::requestReceived, &watch, [&](const QString &path) {
                if (path == u"/payservice/checkOrder")
                    paidByOther =
                        DueOrders::payByWeChatElsewhere(standin.server(), u"WO1"_s).value(u"status"_s).toString();
            });
        if (late)
            PayServiceClient::setReplyTimeout(std::chrono::milliseconds(300));
        standin->holdReplies(payPath);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QObject context;
        QList<QVariantMap> results;
        client.payOrder(orderString, scheme, &context, [&results](const QVariantMap &r) { results.append(r); });
        QTRY_VERIFY(standin->heldReplyCount(payPath) >= 1);
        QCOMPARE(paidByOther, paidElsewhere ? u"0"_s : QString());
        if (late) {
            QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 30000);
            QCOMPARE(results.first().value(u"memo"_s).toString(), u"支付结果确认中"_s);
            QTRY_VERIFY_WITH_TIMEOUT(standin->requests(payPath).size() >= 2, 30000);
            // The asks from now on wait as long as the app's do, however loaded the machine.
            PayServiceClient::setReplyTimeout(std::chrono::milliseconds(15000));
        }
        standin->releaseReplies(payPath);
        QTRY_COMPARE_WITH_TIMEOUT(results.size() + router.standby.size(), statuses.size(), 30000);
        QTRY_COMPARE(PayServiceClient::shared().pendingCount(), 0);
        QCOMPARE(results.size(), 1);
        QCOMPARE(statusesOf(results + router.standby), statuses);
        for (const QVariantMap &result : results + router.standby)
            QCOMPARE(result.value(u"outTradeNo"_s).toString(), u"WO1"_s);
        QCOMPARE((results + router.standby).last().value(u"memo"_s).toString(), memo);
        if (paidElsewhere) {
            QTRY_VERIFY(standin->state().payableOrders().isPaid(u"WO1"_s));
            QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->paidFen, 2500);
            QCOMPARE(PaidTrades::paymentsToReturn(standin->state()), QList<QJsonObject>());
        } else {
            checkPaidOnce();
        }
    }

    // The way to the services goes down, or their answer is lost or garbled: "being confirmed",
    // never failed; asked again by the same payId once the way is back, the services answer
    // "paid", to the standby callback, and took the money once.
    void anAnswerNotHeardIsAskedAgain_data()
    {
        QTest::addColumn<NetworkBetween::Answers>("answers");
        QTest::newRow("services down") << NetworkBetween::Answers::Passed;
        QTest::newRow("answer lost") << NetworkBetween::Answers::Lost;
        QTest::newRow("answer garbled") << NetworkBetween::Answers::Garbled;
    }

    void anAnswerNotHeardIsAskedAgain()
    {
        QFETCH(NetworkBetween::Answers, answers);
        const QString orderString = dueOrder();
        NetworkBetween network(standin->port());
        network.setAnswers(answers);
        network.setDown(answers == NetworkBetween::Answers::Passed);
        QObject watch;
        connect(&standin.server(), &StandinServer::requestReceived, &watch, [&](const QString &path) {
            // The order is judged; the way to the services breaks before it is paid.
            if (path == u"/payservice/checkOrder")
                PaymentTestSettings::setPayServiceUrl(network.baseUrl());
        });
        QObject context;
        QList<QVariantMap> results;
        payUntilBeingConfirmed(orderString, context, results);
        if (QTest::currentTestFailed())
            return;

        network.setAnswers(NetworkBetween::Answers::Passed);
        network.setDown(false);
        checkToldStandbyPaid();
    }

    // No judgement ends a payment: the first ask is taken and answered past its time-out, and
    // the next meets a busy server, a 500 without an envelope or a refused connection; or the
    // first ask's change could not be kept (UnjudgedAsks). Each is "being confirmed" and asked
    // again by the same payId until the services judge it: paid once, told to the standby callback.
    void anAskWithoutAJudgementIsAskedAgain_data() { UnjudgedAsks::addRows(); }

    void anAskWithoutAJudgementIsAskedAgain()
    {
        QFETCH(UnjudgedAsks::Meets, meets);
        const QString orderString = dueOrder();
        UnjudgedAsks asks(standin.server(), meets);
        // The sheet rises on the order the services judged.
        asks.firstAsk(u"/payservice/checkOrder"_s);
        QObject context;
        QList<QVariantMap> results;
        payUntilBeingConfirmed(orderString, context, results);
        if (QTest::currentTestFailed())
            return;
        asks.meet(u"WO1"_s);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(router.standby.isEmpty());
        asks.clear();
        checkToldStandbyPaid();
    }

    // Nothing of a payment is written in the data folder, so one that is full, read-only or
    // damaged takes nothing from it: the payment goes through, and the folder is as it was.
    void aDataFolderOfNoUseTakesNothingFromAPayment_data() { DataFolderFault::addRows(); }

    void aDataFolderOfNoUseTakesNothingFromAPayment()
    {
        QFETCH(DataFolderFault::Kind, fault);
        const QString orderString = dueOrder();
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QVariantMap result;
        {
            const DataFolderFault faulty(fault);
            if (!faulty.isSet())
                QSKIP("the fault cannot be brought about here (a read-only folder takes root)");
            const QMap<QString, QByteArray> before = DataFolderFault::contents();
            result = pay(orderString);
            QCOMPARE(DataFolderFault::contents(), before);
        }
        QCOMPARE(result.value(u"resultStatus"_s).toString(), u"9000"_s);
        QVERIFY(!QFileInfo::exists(PaymentNoticeHandover::folder()));
        checkPaidOnce();
    }

    // An order string the services refuse never shows a sheet: the result says why, and nothing
    // is asked to pay.
    void anOrderTheServicesRefuseShowsNoSheet_data()
    {
        QTest::addColumn<QString>("orderString");
        QTest::addColumn<bool>("paidElsewhere");
        QTest::addColumn<QString>("memo");
        const QString good = DueOrders::signedAlipayOrder(order, merchantKey);
        QString tampered = good;
        tampered.replace(u"total_fee=\"25.00\""_s, u"total_fee=\"0.01\""_s);
        const QString badSignature = u"订单签名无效"_s;
        QTest::newRow("amount changed after signing") << tampered << false << badSignature;
        QTest::newRow("another merchant's key")
            << DueOrders::signedAlipayOrder(order, stranger.privatePem) << false << badSignature;
        QTest::newRow("no signature") << order << false << badSignature;
        QTest::newRow("signature not base64") << order + u"&sign=\"%%%\"&sign_type=\"RSA\""_s << false << badSignature;
        QString md5 = good;
        md5.replace(u"sign_type=\"RSA\""_s, u"sign_type=\"MD5\""_s);
        QTest::newRow("other algorithm") << md5 << false << badSignature;
        QString unknown = order;
        unknown.replace(u"WO1"_s, u"WO404"_s);
        QTest::newRow("an unknown order")
            << DueOrders::signedAlipayOrder(unknown, merchantKey) << false << u"订单不存在"_s;
        QTest::newRow("paid by another run") << good << true << u"该订单已支付"_s;
    }

    void anOrderTheServicesRefuseShowsNoSheet()
    {
        QFETCH(QString, orderString);
        QFETCH(bool, paidElsewhere);
        QFETCH(QString, memo);
        dueOrder();
        if (paidElsewhere)
            QCOMPARE(DueOrders::payByWeChatElsewhere(standin.server(), u"WO1"_s).value(u"status"_s).toString(), u"0"_s);
        PaymentSheet::install();
        const auto uninstall = qScopeGuard([] { PaymentSheetPresenter::install({}); });
        Window window;
        window.setRootViewController(new Screen);
        window.makeKeyAndVisible();
        const QVariantMap result = pay(orderString);
        QCOMPARE(result.value(u"resultStatus"_s).toString(), u"4000"_s);
        QCOMPARE(result.value(u"memo"_s).toString(), memo);
        QVERIFY(!window.findChild<PaymentSheet *>());
        QVERIFY(standin->requests(payPath).isEmpty());
        // Nothing taken but the other run's payment.
        QCOMPARE(standin->state().payServices().paymentsOf(u"WO1"_s).size(), paidElsewhere ? 1 : 0);
        if (!paidElsewhere)
            MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }

    // Services that cannot be asked to judge the order: a plain failure before any sheet.
    void servicesNotReachedFailBeforeTheSheet()
    {
        const QString orderString = dueOrder();
        NetworkBetween network(standin->port());
        network.setDown(true);
        PaymentTestSettings::setPayServiceUrl(network.baseUrl());
        client.setScriptedOutcome(PaymentOutcome::Paid);
        const QVariantMap result = pay(orderString);
        QCOMPARE(result.value(u"resultStatus"_s).toString(), u"4000"_s);
        QCOMPARE(result.value(u"memo"_s).toString(), QString());
        QVERIFY(standin->requests(payPath).isEmpty());
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }

    void resultForAGoneContextIsDropped()
    {
        client.setScriptedOutcome(PaymentOutcome::Cancelled);
        const QString orderString = dueOrder();
        bool firstCalled = false;
        auto *gone = new QObject;
        client.payOrder(orderString, scheme, gone, [&firstCalled](const QVariantMap &) { firstCalled = true; });
        delete gone;
        // Results come back in order: once the second is in, the first was handled.
        QCOMPARE(pay(orderString).value(u"resultStatus"_s).toString(), u"6001"_s);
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
        const QString orderString = dueOrder();
        QObject context;
        std::optional<QVariantMap> first;
        std::optional<QVariantMap> second;
        client.payOrder(orderString, scheme, &context, [&first](const QVariantMap &r) { first = r; });
        PaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = PaymentSheet::shown()));
        client.payOrder(orderString, scheme, &context, [&second](const QVariantMap &r) { second = r; });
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
        checkPaidOnce();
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
        standin.reset();
        DueOrders::add(standin.server(), u"WO1"_s, 200000);
        QString deposit = order + u"&notify_url=\""_s + standin.baseUrl() + noticePath + u"\""_s;
        deposit.replace(u"total_fee=\"25.00\""_s, u"total_fee=\"2000\""_s);
        client.payOrder(DueOrders::signedAlipayOrder(deposit, merchantKey), scheme, &context,
                        [&result](const QVariantMap &r) { result = r; });
        PaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = window.findChild<PaymentSheet *>()) && sheet->isVisible() && !sheet->isLoading());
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
