#include "core/app/AppDelegate.h"
#include "core/payment/PaymentConfirmations.h"
#include "core/payment/PaymentFlow.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PayableOrders.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PaymentOutcome)
Q_DECLARE_METATYPE(PaymentFlow::Channel)

namespace {

const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;

PaymentOrder washOrder()
{
    PaymentOrder order;
    order.payType = RJPayTypeWash;
    order.orderId = u"WO1"_s;
    order.amount = u"25.00"_s;
    order.coins = 5;
    order.productName = u"洗车服务"_s;
    order.productDescription = u"0|5"_s;
    order.mobileNo = u"13800138000"_s;
    return order;
}

// The Alipay app returns into ours with `result`, as its stand-in does.
void alipayReturns(const QJsonObject &result)
{
    QUrl url;
    url.setScheme(RJPaymentManager::appScheme());
    url.setHost(u"safepay"_s);
    url.setPath(u"/"_s);
    url.setQuery(QString::fromLatin1(
                     QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)))),
                 QUrl::StrictMode);
    Application::sharedApplication()->handleOpenURL(url, AlipayClient::sourceApplication());
}

// The WeChat app returns into ours with the response to the prepay order `prepayId`.
void weChatReturns(int code, const QString &prepayId, const QString &errStr = QString())
{
    QUrl url;
    url.setScheme(weChatAppId);
    url.setHost(u"pay"_s);
    url.setPath(u"/"_s);
    QUrlQuery query;
    query.addQueryItem(u"ret"_s, QString::number(code));
    query.addQueryItem(u"prepayId"_s, prepayId);
    if (!errStr.isEmpty())
        query.addQueryItem(u"errStr"_s, QString::fromLatin1(QUrl::toPercentEncoding(errStr)));
    url.setQuery(query);
    Application::sharedApplication()->handleOpenURL(url, WeChatClient::sourceApplication());
}

} // namespace

// A screen's payment through the payment apps' stand-ins: one outcome reported, the order kept.
class PaymentFlowTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    AppDelegate appDelegate;
    std::unique_ptr<QObject> screen;
    PaymentFlow *flow = nullptr;
    QStringList reported;

private slots:
    void initTestCase()
    {
        QVERIFY(PaymentTestSettings::writeMerchantKey());
        PaymentTestSettings::write(u"merchant.pem"_s);
        Application::sharedApplication()->setDelegate(&appDelegate);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
    }

    void init()
    {
        standin.reset();
        PayableOrders::of(standin.server()).add({u"WO1"_s, u"13800138000"_s, RJPayTypeWash, 2500, 5});
        PayableOrders::of(standin.server()).add({u"WO2"_s, u"13800138000"_s, RJPayTypeWash, 3000, 5});
        AlipayClient::shared().reset();
        WeChatClient::shared().reset();
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        RJPaymentManager::sharedManager()->setDelegate(nullptr);
        PaymentConfirmations::shared().clear();
        screen = std::make_unique<QObject>();
        flow = new PaymentFlow(screen.get());
        reported.clear();
        connect(flow, &PaymentFlow::paid, this, [this] { reported.append(u"paid"_s); });
        connect(flow, &PaymentFlow::cancelled, this, [this] { reported.append(u"cancelled"_s); });
        connect(flow, &PaymentFlow::failed, this, [this] { reported.append(u"failed"_s); });
        connect(flow, &PaymentFlow::underWay, this, [this] { reported.append(u"under way"_s); });
    }

private:
    static void channels()
    {
        QTest::addColumn<PaymentFlow::Channel>("channel");
        QTest::newRow("Alipay") << PaymentFlow::Channel::Alipay;
        QTest::newRow("WeChat") << PaymentFlow::Channel::WeChat;
    }

    // The sheets stay open: results come back only by the URLs the test opens.
    static int &sheetsShown()
    {
        static int shown = 0;
        return shown;
    }

    static void keepSheetsOpen()
    {
        PaymentSheetPresenter::install([](const PaymentSheetRequest &, std::function<void(PaymentOutcome)>) {
            ++sheetsShown();
            return true;
        });
    }

    static PaymentOrder secondOrder()
    {
        PaymentOrder order = washOrder();
        order.orderId = u"WO2"_s;
        order.amount = u"30.00"_s;
        return order;
    }

    static int handedToPaymentApps()
    {
        return int(AlipayClient::shared().receivedOrders().size() + WeChatClient::shared().sentRequests().size());
    }

    // What `payer` reports, as it reports it.
    std::shared_ptr<QStringList> reportsOf(PaymentFlow *payer)
    {
        auto reports = std::make_shared<QStringList>();
        connect(payer, &PaymentFlow::paid, this, [reports] { reports->append(u"paid"_s); });
        connect(payer, &PaymentFlow::failed, this, [reports] { reports->append(u"failed"_s); });
        connect(payer, &PaymentFlow::underWay, this, [reports] { reports->append(u"under way"_s); });
        return reports;
    }

    // `order` handed by `payer` to the channel's payment app, its sheet up: WeChat's prepay id.
    QString handOver(PaymentFlow *payer, const PaymentOrder &order, PaymentFlow::Channel channel)
    {
        const int handed = handedToPaymentApps();
        payer->pay(order, channel);
        if (!QTest::qWaitFor([handed] { return handedToPaymentApps() == handed + 1; }, 10000))
            return {};
        const QList<WeChatPayRequest> sent = WeChatClient::shared().sentRequests();
        return channel == PaymentFlow::Channel::WeChat ? sent.constLast().prepayId : QString();
    }

    // The flow's `order` is said to be under way by its payment app; WeChat's prepay id.
    QString payUnderWay(const PaymentOrder &order, PaymentFlow::Channel channel)
    {
        // The payment app says so once its sheet was up (the services judged the order first):
        // an outcome scripted afterwards is not this sheet's.
        const int shown = sheetsShown();
        const QString prepayId = handOver(flow, order, channel);
        if (!QTest::qWaitFor([shown] { return sheetsShown() > shown; }, 10000))
            return {};
        if (channel == PaymentFlow::Channel::Alipay)
            alipayReturns({{u"resultStatus"_s, u"8000"_s}, {u"outTradeNo"_s, order.orderId}});
        else
            weChatReturns(WXErrCodeProcessing, prepayId);
        return prepayId;
    }

    // The payment app returns with the final result of `orderNo`: paid, refused, or cancelled.
    static void returns(PaymentFlow::Channel channel, const QString &orderNo, const QString &prepayId, bool paid,
                        bool cancelled = false)
    {
        const QString refusal = u"该订单已支付"_s;
        if (channel == PaymentFlow::Channel::Alipay) {
            const QString status = paid ? u"9000"_s : cancelled ? u"6001"_s : u"4000"_s;
            QJsonObject result{{u"resultStatus"_s, status}, {u"outTradeNo"_s, orderNo}};
            if (!paid && !cancelled)
                result.insert(u"memo"_s, refusal);
            alipayReturns(result);
        } else {
            const int code = paid ? WXSuccess : cancelled ? WXErrCodeUserCancel : WXErrCodeCommon;
            weChatReturns(code, prepayId, paid || cancelled ? QString() : refusal);
        }
    }

private slots:
    void cleanup()
    {
        screen.reset();
        PaymentSheetPresenter::install({});
    }

    void reportsTheOutcome_data()
    {
        QTest::addColumn<PaymentFlow::Channel>("channel");
        QTest::addColumn<PaymentOutcome>("outcome");
        QTest::addColumn<QString>("reported");
        for (const auto &[channel, name] :
             {std::pair{PaymentFlow::Channel::Alipay, "Alipay"}, std::pair{PaymentFlow::Channel::WeChat, "WeChat"}}) {
            QTest::addRow("%s paid", name) << channel << PaymentOutcome::Paid << u"paid"_s;
            QTest::addRow("%s cancelled", name) << channel << PaymentOutcome::Cancelled << u"cancelled"_s;
            QTest::addRow("%s failed", name) << channel << PaymentOutcome::Failed << u"failed"_s;
        }
    }

    void reportsTheOutcome()
    {
        QFETCH(PaymentFlow::Channel, channel);
        QFETCH(PaymentOutcome, outcome);
        QFETCH(QString, reported);
        AlipayClient::shared().setScriptedOutcome(outcome);
        WeChatClient::shared().setScriptedOutcome(outcome);
        flow->pay(washOrder(), channel);
        QTRY_COMPARE(this->reported, QStringList{reported});
        QCOMPARE(flow->order()->orderId, u"WO1"_s);
    }

    void retryPaysTheSameOrder()
    {
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        flow->pay(washOrder(), PaymentFlow::Channel::Alipay);
        QTRY_COMPARE(reported, QStringList{u"cancelled"_s});
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Paid);
        flow->retry(PaymentFlow::Channel::WeChat);
        QTRY_COMPARE(reported, (QStringList{u"cancelled"_s, u"paid"_s}));
        const QJsonObject prepay = standin->requests(prepayPath).value(0).json;
        QCOMPARE(prepay.value(u"orderNo"_s).toString(), u"WO1"_s);
        QCOMPARE(prepay.value(u"goldNum"_s).toInt(), 5);
        QCOMPARE(prepay.value(u"payType"_s).toInt(), int(RJPayTypeWash));
    }

    // The screen that paid is gone before its result, while another screen's sheet is up: the
    // other payment hears nothing of it, and the outcome is told once, naming what was paid.
    void aGoneScreensResultReachesNoOtherPayment_data() { channels(); }

    void aGoneScreensResultReachesNoOtherPayment()
    {
        QFETCH(PaymentFlow::Channel, channel);
        keepSheetsOpen();
        QSignalSpy untold(&PaymentConfirmations::shared(), &PaymentConfirmations::untold);
        const QString prepayId = payUnderWay(washOrder(), channel);
        screen.reset();
        QObject otherScreen;
        auto *other = new PaymentFlow(&otherScreen);
        const auto otherReported = reportsOf(other);
        const QString otherPrepayId = handOver(other, secondOrder(), channel);

        returns(channel, u"WO1"_s, prepayId, true);
        QCOMPARE(*otherReported, QStringList());
        QVERIFY(other->isPaying());
        QCOMPARE(untold.size(), 1);
        QCOMPARE(untold.constFirst().constFirst().toString(), u"洗车服务 ¥25.00 支付成功"_s);
        // A result that names no order of this run goes nowhere either.
        returns(channel, u"WO9"_s, u"wx-of-no-order"_s, true);
        QCOMPARE(*otherReported, QStringList());
        QCOMPARE(untold.size(), 1);

        returns(channel, u"WO2"_s, otherPrepayId, false);
        QCOMPARE(*otherReported, QStringList{u"failed"_s});
        QCOMPARE(untold.size(), 1);
    }

    // One flow pays two orders, as a list's rows: the first's result comes late, while the
    // second's sheet is up. It ends, pops or fails nothing of the second, and each order's
    // outcome is its own.
    void eachOrderOfAFlowHasItsOwnOutcome_data()
    {
        QTest::addColumn<PaymentFlow::Channel>("channel");
        QTest::addColumn<bool>("firstPaid");
        QTest::newRow("Alipay, first paid") << PaymentFlow::Channel::Alipay << true;
        QTest::newRow("Alipay, first refused") << PaymentFlow::Channel::Alipay << false;
        QTest::newRow("WeChat, first paid") << PaymentFlow::Channel::WeChat << true;
        QTest::newRow("WeChat, first refused") << PaymentFlow::Channel::WeChat << false;
    }

    void eachOrderOfAFlowHasItsOwnOutcome()
    {
        QFETCH(PaymentFlow::Channel, channel);
        QFETCH(bool, firstPaid);
        keepSheetsOpen();
        QList<std::pair<QString, PaymentResult>> settled;
        connect(flow, &PaymentFlow::orderSettled, this, [&settled](const PaymentOrder &order, PaymentResult result) {
            settled.append({order.orderId, result});
        });
        QSignalSpy untold(&PaymentConfirmations::shared(), &PaymentConfirmations::untold);
        const QString first = payUnderWay(washOrder(), channel);
        const QString second = handOver(flow, secondOrder(), channel);

        returns(channel, u"WO1"_s, first, firstPaid);
        QCOMPARE(reported, QStringList{u"under way"_s});
        QVERIFY(flow->isPaying());
        QCOMPARE(flow->order()->orderId, u"WO2"_s);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.constFirst().first, u"WO1"_s);
        QCOMPARE(settled.constFirst().second, firstPaid ? PaymentResult::Paid : PaymentResult::Refused);

        returns(channel, u"WO2"_s, second, !firstPaid);
        QCOMPARE(reported, (QStringList{u"under way"_s, firstPaid ? u"failed"_s : u"paid"_s}));
        QCOMPARE(settled.size(), 1);
        QVERIFY(!flow->isConfirming());
        // The screen told both: nothing is left to tell elsewhere.
        QVERIFY(untold.isEmpty());
    }

    // Tapping an order being confirmed asks the server where it stands before any sheet: while
    // this run's payment app still owes its result, no second sheet; once the order is paid,
    // paid; closed, refused; known unpaid and paid by nobody here, it is paid again.
    void anOrderBeingConfirmedIsAskedAboutFirst_data()
    {
        QTest::addColumn<PaymentFlow::Channel>("channel");
        QTest::addColumn<QString>("state"); // "awaited", "paid", "closed" or "payable"
        QTest::addColumn<QString>("reported");
        for (const auto &[channel, name] :
             {std::pair{PaymentFlow::Channel::Alipay, "Alipay"}, std::pair{PaymentFlow::Channel::WeChat, "WeChat"}}) {
            QTest::addRow("%s, result still owed", name) << channel << u"awaited"_s << u"under way"_s;
            QTest::addRow("%s, paid elsewhere", name) << channel << u"paid"_s << u"paid"_s;
            QTest::addRow("%s, payable", name) << channel << u"payable"_s << u"cancelled"_s;
        }
    }

    void anOrderBeingConfirmedIsAskedAboutFirst()
    {
        QFETCH(PaymentFlow::Channel, channel);
        QFETCH(QString, state);
        QFETCH(QString, reported);
        keepSheetsOpen();
        QString prepayId;
        if (state == u"awaited") {
            prepayId = payUnderWay(secondOrder(), channel);
        } else {
            // A screen left earlier had it confirmed, and its result never reached this run.
            PaymentConfirmations::shared().add({u"WO2"_s, u"洗车服务"_s, u"30.00"_s, 5, u"13800138000"_s, {}, {}});
        }
        if (state == u"paid")
            PayableOrders::of(standin.server()).markPaid(u"WO2"_s);
        const int handed = handedToPaymentApps();
        AlipayClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        WeChatClient::shared().setScriptedOutcome(PaymentOutcome::Cancelled);
        this->reported.clear();
        QVERIFY(flow->pay(secondOrder(), channel));
        QTRY_COMPARE(this->reported, QStringList{reported});
        QCOMPARE(standin->requests(u"orderPayState"_s).size(), 1);
        QCOMPARE(PaymentConfirmations::shared().contains(u"WO2"_s), state == u"awaited");
        // The owed result, which the payment manager awaits for the rest of the run, ends it.
        if (state == u"awaited")
            returns(channel, u"WO2"_s, prepayId, false, true);
        QCOMPARE(handedToPaymentApps(), handed + (state == u"payable" ? 1 : 0));
    }

    // A payment under way is no failure: the flow says so, keeps its order and is free for a
    // retry, and the final result, which the payment app brings later (Alipay's once no
    // payment waits, WeChat's while another screen's flow is the manager's delegate), is
    // reported by the flow that paid that order, never by another. A refusal for good comes
    // with its reason.
    void aPaymentUnderWayReportsItsLateResult_data()
    {
        QTest::addColumn<PaymentFlow::Channel>("channel");
        QTest::addColumn<bool>("paid");
        QTest::newRow("Alipay, paid") << PaymentFlow::Channel::Alipay << true;
        QTest::newRow("Alipay, refused") << PaymentFlow::Channel::Alipay << false;
        QTest::newRow("WeChat, paid") << PaymentFlow::Channel::WeChat << true;
        QTest::newRow("WeChat, refused") << PaymentFlow::Channel::WeChat << false;
    }

    void aPaymentUnderWayReportsItsLateResult()
    {
        QFETCH(PaymentFlow::Channel, channel);
        QFETCH(bool, paid);
        const bool alipay = channel == PaymentFlow::Channel::Alipay;
        // The sheet stays open: results come back only by the URLs the test opens.
        PaymentSheetPresenter::install(
            [](const PaymentSheetRequest &, std::function<void(PaymentOutcome)>) { return true; });
        QObject otherScreen;
        auto *other = new PaymentFlow(&otherScreen);
        QStringList otherReported;
        for (auto signal : {&PaymentFlow::paid, &PaymentFlow::cancelled, &PaymentFlow::failed, &PaymentFlow::underWay})
            connect(other, signal, this, [&otherReported] { otherReported.append(u"reported"_s); });

        flow->pay(washOrder(), channel);
        QString prepayId;
        if (alipay) {
            QTRY_COMPARE(AlipayClient::shared().receivedOrders().size(), 1);
            alipayReturns(
                {{u"resultStatus"_s, u"8000"_s}, {u"memo"_s, u"支付结果确认中"_s}, {u"outTradeNo"_s, u"WO1"_s}});
        } else {
            QTRY_COMPARE(WeChatClient::shared().sentRequests().size(), 1);
            prepayId = WeChatClient::shared().sentRequests().constFirst().prepayId;
            weChatReturns(WXErrCodeProcessing, prepayId, u"支付结果确认中"_s);
        }
        QCOMPARE(reported, QStringList{u"under way"_s});
        QCOMPARE(flow->underWayReason(), u"支付结果确认中"_s);
        QVERIFY(!flow->isPaying());
        QVERIFY(flow->isConfirming());
        QCOMPARE(flow->order()->orderId, u"WO1"_s);

        // Another screen pays meanwhile; a result for another order is not this flow's.
        if (alipay)
            alipayReturns({{u"resultStatus"_s, u"9000"_s}, {u"outTradeNo"_s, u"WO2"_s}});
        else
            weChatReturns(WXSuccess, u"wx-of-another-order"_s);
        QCOMPARE(reported, QStringList{u"under way"_s});

        const QString refusal = u"该订单已支付"_s;
        if (alipay) {
            alipayReturns(
                paid ? QJsonObject{{u"resultStatus"_s, u"9000"_s}, {u"outTradeNo"_s, u"WO1"_s}}
                     : QJsonObject{{u"resultStatus"_s, u"4000"_s}, {u"memo"_s, refusal}, {u"outTradeNo"_s, u"WO1"_s}});
        } else {
            weChatReturns(paid ? WXSuccess : WXErrCodeCommon, prepayId, paid ? QString() : refusal);
        }
        QCOMPARE(reported, (QStringList{u"under way"_s, paid ? u"paid"_s : u"failed"_s}));
        QCOMPARE(flow->refusal(), paid ? QString() : refusal);
        QVERIFY(!flow->isConfirming());
        QCOMPARE(otherReported, QStringList());
        // Once told, a repeat of the result is nobody's.
        if (alipay)
            alipayReturns({{u"resultStatus"_s, u"9000"_s}, {u"outTradeNo"_s, u"WO1"_s}});
        else
            weChatReturns(WXSuccess, prepayId);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(otherReported, QStringList());
        // Nothing was paid: the payment app took no money, and the stand-in's order is due.
        QVERIFY(!PayableOrders::of(standin.server()).isPaid(u"WO1"_s));
    }

    // The paying screen is gone while an ask before the hand-over is still out: the merchant
    // key being checked anew (Alipay), the business's prepay order held (WeChat). Its answer
    // hands nothing to a payment app, raises no sheet and reports nothing; another screen's
    // payment meanwhile has its own sheet.
    void anAbandonedFlowHandsNothingOver_data() { channels(); }

    void anAbandonedFlowHandsNothingOver()
    {
        QFETCH(PaymentFlow::Channel, channel);
        const bool alipay = channel == PaymentFlow::Channel::Alipay;
        keepSheetsOpen();
        const auto restore = qScopeGuard([this] {
            standin->releaseReplies(prepayPath);
            PaymentTestSettings::write(u"merchant.pem"_s);
        });
        if (alipay) {
            // Another file: the key is read and checked again, off the main thread.
            QVERIFY(PaymentTestSettings::writeMerchantKey(PaymentTestSettings::noticeKeys().merchantPrivatePem,
                                                          u"merchant-again.pem"_s));
            PaymentTestSettings::write(u"merchant-again.pem"_s);
        } else {
            standin->holdReplies(prepayPath);
        }
        const int shown = sheetsShown();
        QVERIFY(flow->pay(washOrder(), channel));
        if (!alipay)
            QTRY_COMPARE(standin->heldReplyCount(prepayPath), 1);
        flow->abandon();
        standin->releaseReplies(prepayPath);
        QVERIFY(!flow->pay(secondOrder(), channel));

        QObject otherScreen;
        auto *other = new PaymentFlow(&otherScreen);
        QVERIFY(other->pay(secondOrder(), channel));
        QTRY_VERIFY(sheetsShown() > shown);
        QCOMPARE(sheetsShown(), shown + 1);
        QCOMPARE(handedToPaymentApps(), 1);
        if (alipay)
            QVERIFY(AlipayClient::shared().receivedOrders().constFirst().contains(u"out_trade_no=\"WO2\""_s));
        QCOMPARE(reported, QStringList());
        QVERIFY(!PayableOrders::of(standin.server()).isPaid(u"WO1"_s));
    }
};

VELMORA_TEST_MAIN(PaymentFlowTest)
#include "tst_payment_flow.moc"
