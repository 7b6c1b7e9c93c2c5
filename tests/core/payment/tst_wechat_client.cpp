#include "platform/base/Application.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/PaymentNoticeHandover.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/Window.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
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

const QString appId = u"wx0123456789abcdef"_s;
const QString noticePath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString payPath = u"/payservice/pay"_s;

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

WeChatPayRequest request(const QString &prepayId)
{
    return {u"1230000109"_s, prepayId, u"nonce"_s, 1414411784u, u"Sign=WXPay"_s, u"sign"_s, QString(), QString()};
}

} // namespace

class WeChatClientTest : public QObject
{
    Q_OBJECT

    Router router;
    WeChatClient &client = WeChatClient::shared();
    StandinFixture standin;

    // The stand-in afresh with WO1, due at 25 yuan: its prepay id.
    QString dueOrder()
    {
        standin.reset();
        DueOrders::add(standin.server(), u"WO1"_s, 2500);
        return DueOrders::weChatPrepayId(standin.server(), u"WO1"_s);
    }

    QList<int> returnedCodes() const
    {
        QList<int> returned;
        for (const WeChatResponse &response : router.responses)
            returned.append(response.errCode);
        return returned;
    }

    // WO1 paid once at 25 yuan by the one payment the services answered "paid", its notice taken once.
    void checkPaidOnce() { MoneyChecks::checkPaidOnce(standin.server(), u"WO1"_s, noticePath, 2500); }

private slots:
    void initTestCase() { Application::sharedApplication()->setDelegate(&router); }

    void init()
    {
        client.reset();
        client.registerApp(appId, u"Velmora"_s);
        router.responses.clear();
    }

    void cleanup()
    {
        standin->releaseReplies(payPath);
        PaymentTestSettings::setPayServiceUrl(standin.baseUrl());
        PayServiceClient::setReplyTimeout(std::chrono::milliseconds(15000));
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
        const QString prepayId = dueOrder();
        QVERIFY(!prepayId.isEmpty());
        client.setScriptedOutcome(outcome);
        QVERIFY(client.isWXAppInstalled());
        QVERIFY(client.sendReq(request(prepayId)));
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().type, WeChatResponseType::Payment);
        QCOMPARE(router.responses.first().errCode, errCode);
        QCOMPARE(router.responses.first().prepayId, prepayId);
        QCOMPARE(client.sentRequests().size(), 1);
        if (outcome == PaymentOutcome::Paid) {
            checkPaidOnce();
        } else {
            QVERIFY(standin->requests(payPath).isEmpty());
            MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
        }
    }

    void nothingIsSentWithoutTheAppOrARegistration()
    {
        client.setAppInstalled(false);
        QVERIFY(!client.isWXAppInstalled());
        QVERIFY(!client.sendReq(request(u"wx1"_s)));
        client.reset();
        client.registerApp(QString(), QString());
        QVERIFY(!client.sendReq(request(u"wx1"_s)));
        QVERIFY(client.sentRequests().isEmpty());
    }

    // The sheet shows what the services hold for the prepay id; when that cannot be had the
    // payment fails plainly before any sheet, and nothing is asked to pay.
    void aPrepayOrderTheServicesCannotTellFailsBeforeTheSheet_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("unknown prepay id") << u"unknown"_s;
        QTest::newRow("services down") << u"down"_s;
        QTest::newRow("reply not the services' envelope") << u"garbled"_s;
    }

    void aPrepayOrderTheServicesCannotTellFailsBeforeTheSheet()
    {
        QFETCH(QString, how);
        QString prepayId = dueOrder();
        NetworkBetween network(standin->port());
        PaymentTestSettings::setPayServiceUrl(network.baseUrl());
        if (how == u"unknown")
            prepayId = u"wx-nobody-made-this"_s;
        else if (how == u"down")
            network.setDown(true);
        else
            network.setAnswers(NetworkBetween::Answers::Garbled);
        PaymentSheet::install();
        const auto uninstall = qScopeGuard([] { PaymentSheetPresenter::install({}); });
        Window window;
        window.setRootViewController(new Screen);
        window.makeKeyAndVisible();
        QVERIFY(client.sendReq(request(prepayId)));
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().errCode, -1);
        QCOMPARE(router.responses.first().errStr, QString());
        QVERIFY(!window.findChild<PaymentSheet *>());
        QVERIFY(standin->requests(payPath).isEmpty());
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }

    // Only the services' answer ends a payment. Answered in time, it is returned; held past the
    // time-out, "being confirmed" is returned at once, the same payId is asked again, and the
    // answer returns again once it comes. Every response names its prepay id.
    void theServicesAnswerIsReturned_data()
    {
        QTest::addColumn<bool>("paidElsewhere");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("errStr");
        QTest::newRow("paid") << false << false << QList<int>{0} << QString();
        QTest::newRow("paid by another run") << true << false << QList<int>{-1} << u"该订单已支付"_s;
        QTest::newRow("paid, answered late") << false << true << QList<int>{-100, 0} << QString();
        QTest::newRow("paid by another run, answered late")
            << true << true << QList<int>{-100, -1} << u"该订单已支付"_s;
    }

    void theServicesAnswerIsReturned()
    {
        QFETCH(bool, paidElsewhere);
        QFETCH(bool, late);
        QFETCH(QList<int>, codes);
        QFETCH(QString, errStr);
        const QString prepayId = dueOrder();
        if (paidElsewhere) {
            // The business hands out the same prepay order again while it is due.
            QCOMPARE(
                DueOrders::pay(standin.server(),
                               {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}, {u"payId"_s, u"another-run"_s}})
                    .value(u"status"_s)
                    .toString(),
                u"0"_s);
        }
        if (late)
            PayServiceClient::setReplyTimeout(std::chrono::milliseconds(300));
        standin->holdReplies(payPath);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QVERIFY(client.sendReq(request(prepayId)));
        QTRY_VERIFY(standin->heldReplyCount(payPath) >= 1);
        if (late) {
            QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), 1, 30000);
            QCOMPARE(router.responses.first().errStr, u"支付结果确认中"_s);
            QTRY_VERIFY_WITH_TIMEOUT(standin->requests(payPath).size() >= 2, 30000);
            // The asks from now on wait as long as the app's do, however loaded the machine.
            PayServiceClient::setReplyTimeout(std::chrono::milliseconds(15000));
        }
        standin->releaseReplies(payPath);
        QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), codes.size(), 30000);
        QTRY_COMPARE(PayServiceClient::shared().pendingCount(), 0);
        QCOMPARE(returnedCodes(), codes);
        for (const WeChatResponse &response : std::as_const(router.responses))
            QCOMPARE(response.prepayId, prepayId);
        QCOMPARE(router.responses.last().errStr, errStr);
        if (paidElsewhere) {
            // Paid once, by the other run: this run's payId took nothing.
            QTRY_VERIFY(standin->state().payableOrders().isPaid(u"WO1"_s));
            QTRY_COMPARE(standin->requests(noticePath).size(), 1);
            QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->paidFen, 2500);
            QCOMPARE(PaidTrades::paymentsToReturn(standin->state()), QList<QJsonObject>());
        } else {
            checkPaidOnce();
        }
    }

    // The way to the services goes down, or their answer is lost or garbled on its way: the
    // payment is "being confirmed", never failed; asked again by the same payId once the way is
    // back, the services answer "paid" and took the money once.
    void anAnswerNotHeardIsAskedAgain_data()
    {
        QTest::addColumn<NetworkBetween::Answers>("answers");
        QTest::addColumn<bool>("thenDown");
        QTest::newRow("services down") << NetworkBetween::Answers::Passed << true;
        QTest::newRow("answer lost, then down") << NetworkBetween::Answers::Lost << true;
        QTest::newRow("answer lost") << NetworkBetween::Answers::Lost << false;
        QTest::newRow("answer garbled") << NetworkBetween::Answers::Garbled << false;
    }

    void anAnswerNotHeardIsAskedAgain()
    {
        QFETCH(NetworkBetween::Answers, answers);
        QFETCH(bool, thenDown);
        const QString prepayId = dueOrder();
        NetworkBetween network(standin->port());
        network.setAnswers(answers);
        network.setDown(answers == NetworkBetween::Answers::Passed);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        bool breakAfterAsk = thenDown;
        QObject watch;
        connect(&standin.server(), &StandinServer::requestReceived, &watch, [&](const QString &path) {
            // The prepay order is had; the way to the services breaks before its payment is asked.
            if (path == u"/payservice/prepayOrder")
                PaymentTestSettings::setPayServiceUrl(network.baseUrl());
            // The services heard the first ask (and acted on it) before the way goes down.
            if (path == payPath && breakAfterAsk)
                QMetaObject::invokeMethod(
                    &network, [&network] { network.setDown(true); }, Qt::QueuedConnection);
        });
        QVERIFY(client.sendReq(request(prepayId)));
        QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), 1, 30000);
        QCOMPARE(router.responses.first().errCode, -100);
        QCOMPARE(router.responses.first().errStr, u"支付结果确认中"_s);
        QCOMPARE(PayServiceClient::shared().pendingCount(), 1);

        breakAfterAsk = false;
        network.setAnswers(NetworkBetween::Answers::Passed);
        network.setDown(false);
        QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), 2, 30000);
        QCOMPARE(router.responses.last().errCode, 0);
        QCOMPARE(router.responses.last().prepayId, prepayId);
        checkPaidOnce();
    }

    // No judgement ends a payment: the first ask is taken and answered past its time-out, and
    // the next meets a busy server, a 500 without an envelope or a refused connection; or the
    // first ask's change could not be kept (UnjudgedAsks). Each is "being confirmed" and asked
    // again by the same payId until the services judge it: paid once.
    void anAskWithoutAJudgementIsAskedAgain_data() { UnjudgedAsks::addRows(); }

    void anAskWithoutAJudgementIsAskedAgain()
    {
        QFETCH(UnjudgedAsks::Meets, meets);
        const QString prepayId = dueOrder();
        UnjudgedAsks asks(standin.server(), meets);
        // The sheet rises on the prepay order it had.
        asks.firstAsk(u"/payservice/prepayOrder"_s);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QVERIFY(client.sendReq(request(prepayId)));
        QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), 1, 30000);
        QCOMPARE(router.responses.first().errCode, -100);
        QCOMPARE(router.responses.first().errStr, u"支付结果确认中"_s);
        asks.meet(u"WO1"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(router.responses.size(), 1);
        asks.clear();
        QTRY_COMPARE_WITH_TIMEOUT(router.responses.size(), 2, 30000);
        QCOMPARE(router.responses.last().errCode, 0);
        QCOMPARE(router.responses.last().prepayId, prepayId);
        checkPaidOnce();
    }

    // Nothing of a payment is written in the data folder, so one that is full, read-only or
    // damaged takes nothing from it: the payment goes through, and the folder is as it was.
    void aDataFolderOfNoUseTakesNothingFromAPayment_data() { DataFolderFault::addRows(); }

    void aDataFolderOfNoUseTakesNothingFromAPayment()
    {
        QFETCH(DataFolderFault::Kind, fault);
        const QString prepayId = dueOrder();
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QMap<QString, QByteArray> during;
        {
            const DataFolderFault faulty(fault);
            if (!faulty.isSet())
                QSKIP("the fault cannot be brought about here (a read-only folder takes root)");
            const QMap<QString, QByteArray> before = DataFolderFault::contents();
            QVERIFY(client.sendReq(request(prepayId)));
            QTRY_COMPARE(router.responses.size(), 1);
            during = DataFolderFault::contents();
            QCOMPARE(during, before);
        }
        QCOMPARE(router.responses.first().errCode, 0);
        QVERIFY(!QFileInfo::exists(PaymentNoticeHandover::folder()));
        checkPaidOnce();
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
        const QString prepayId = dueOrder();
        PaymentSheet::install();
        const auto uninstall = qScopeGuard([] { PaymentSheetPresenter::install({}); });
        Window window;
        window.setRootViewController(new Screen);
        window.makeKeyAndVisible();
        // What the app says of the order is not what the sheet shows.
        WeChatPayRequest payment = request(prepayId);
        payment.amount = u"0.01"_s;
        payment.body = u"别的"_s;
        QVERIFY(client.sendReq(payment));
        PaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = window.findChild<PaymentSheet *>()) && sheet->isVisible() && !sheet->isLoading());
        QCOMPARE(sheet->title(), u"微信支付"_s);
        QVERIFY(!sheet->findChild<QLabel *>(u"paymentSheetSubject"_s)->text().contains(u"别的"_s));
        QCOMPARE(sheet->findChild<QLabel *>(u"paymentSheetAmount"_s)->text(), u"¥ 25.00"_s);
        const QImage button = sheet->payButton()->grab().toImage();
        QCOMPARE(button.pixelColor(button.width() / 2, 4), QColor(0x07, 0xc1, 0x60));
        // Its buttons wait until it has settled on screen.
        QVERIFY(!sheet->acceptsPresses());
        QTRY_VERIFY(sheet->acceptsPresses());
        (pays ? sheet->payButton() : sheet->cancelButton())->click();
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().errCode, errCode);
        if (pays)
            checkPaidOnce();
        else
            MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }
};

VELMORA_TEST_MAIN(WeChatClientTest)
#include "tst_wechat_client.moc"
