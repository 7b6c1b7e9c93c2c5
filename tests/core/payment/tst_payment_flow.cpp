#include "core/app/AppDelegate.h"
#include "core/payment/PaymentFlow.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PayableOrders.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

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

} // namespace

// A screen's payment through the payment apps' stand-ins: one outcome reported, the order kept.
class PaymentFlowTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    RsaTestKeys merchant;
    AppDelegate appDelegate;
    std::unique_ptr<QObject> screen;
    PaymentFlow *flow = nullptr;
    QStringList reported;

private slots:
    void initTestCase()
    {
        merchant = RsaTestKeys::generate(1024);
        QVERIFY(PaymentTestSettings::writeMerchantKey(merchant.privatePem));
        PaymentTestSettings::write(u"merchant.pem"_s);
        Application::sharedApplication()->setDelegate(&appDelegate);
        SocialShareService::shared().setWXAppId(weChatAppId, QString(), QString());
    }

    void init()
    {
        standin.reset();
        PayableOrders::of(standin.server()).add({u"WO1"_s, u"13800138000"_s, RJPayTypeWash, 2500, 5});
        AlipayClient::shared().reset();
        AlipayClient::shared().setMerchantPublicKey(merchant.publicPem);
        WeChatClient::shared().reset();
        WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
        RJPaymentManager::sharedManager()->setDelegate(nullptr);
        screen = std::make_unique<QObject>();
        flow = new PaymentFlow(screen.get());
        reported.clear();
        connect(flow, &PaymentFlow::paid, this, [this] { reported.append(u"paid"_s); });
        connect(flow, &PaymentFlow::cancelled, this, [this] { reported.append(u"cancelled"_s); });
        connect(flow, &PaymentFlow::failed, this, [this] { reported.append(u"failed"_s); });
    }

    void cleanup() { screen.reset(); }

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

    void goesWithItsScreen()
    {
        // The sheet stays open: the result comes only after the screen has gone.
        PaymentSheetPresenter::install(
            [](const PaymentSheetRequest &, std::function<void(PaymentOutcome)>) { return true; });
        flow->pay(washOrder(), PaymentFlow::Channel::WeChat);
        QCOMPARE(RJPaymentManager::sharedManager()->delegate(), static_cast<RJPaymentManagerDelegate *>(flow));
        QTRY_COMPARE(WeChatClient::shared().sentRequests().size(), 1);
        screen.reset();
        QCOMPARE(RJPaymentManager::sharedManager()->delegate(), nullptr);
        PaymentSheetPresenter::install({});
    }
};

VELMORA_TEST_MAIN(PaymentFlowTest)
#include "tst_payment_flow.moc"
