#include "platform/base/Application.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPushButton>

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
    return {u"1230000109"_s, u"wx201410272009395522657a690389285100"_s, u"nonce"_s, 1414411784u, u"Sign=WXPay"_s,
            u"sign"_s, QString()};
}

} // namespace

class WeChatClientTest : public QObject
{
    Q_OBJECT

    Router router;
    WeChatClient &client = WeChatClient::shared();
    StandinFixture standin;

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
    // order; a sheet not paid, or no address in the settings, tells nobody.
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
        standin.reset();
        const QString notifyUrl = standin.baseUrl() + noticePath;
        PaymentTestSettings::setWeChatNotifyUrl(addressKnown ? notifyUrl : QString());
        client.setScriptedOutcome(outcome);
        QVERIFY(client.sendReq(request()));
        QTRY_COMPARE(router.responses.size(), 1);

        // A paid one after it: once its notice is in, any notice of the first would be too.
        PaymentTestSettings::setWeChatNotifyUrl(notifyUrl);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        WeChatPayRequest later = request();
        later.prepayId = u"wx20150312000000later"_s;
        QVERIFY(client.sendReq(later));
        const QString laterId = later.prepayId;
        const auto noticedIds = [this] {
            QStringList ids;
            for (const StandinRequest &notice : standin->requests(noticePath))
                ids.append(notice.form.queryItemValue(u"prepay_id"_s));
            ids.sort();
            return ids;
        };
        QStringList expected{laterId};
        if (noticed)
            expected.append(request().prepayId);
        expected.sort();
        QTRY_VERIFY(noticedIds().contains(laterId));
        QTRY_COMPARE(noticedIds(), expected);
        const StandinRequest notice = standin->requests(noticePath).first();
        QCOMPARE(notice.method, "POST"_ba);
        QCOMPARE(notice.form.queryItemValue(u"return_code"_s), u"SUCCESS"_s);
        QCOMPARE(notice.form.queryItemValue(u"result_code"_s), u"SUCCESS"_s);
        PaymentTestSettings::setWeChatNotifyUrl(QString());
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
        QCOMPARE(Application::sharedApplication()->handleOpenURL(QUrl(url), WeChatClient::sourceApplication()), handled);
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
        QVERIFY(client.sendReq(payment));
        auto *sheet = window.findChild<PaymentSheet *>();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->title(), u"微信支付"_s);
        QCOMPARE(sheet->findChild<QLabel *>(u"paymentSheetAmount"_s)->text(), u"¥ 3000.00"_s);
        (pays ? sheet->payButton() : sheet->cancelButton())->click();
        QTRY_COMPARE(router.responses.size(), 1);
        QCOMPARE(router.responses.first().errCode, errCode);
        PaymentSheetPresenter::install({});
    }
};

VELMORA_TEST_MAIN(WeChatClientTest)
#include "tst_wechat_client.moc"
