#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/Paths.h"
#include "platform/base/ServiceSettings.h"
#include "platform/base/WeChatClient.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "tests/support/DataFolderFault.h"
#include "tests/support/DueOrders.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

enum class Channel { WeChat, Alipay };
// Where the first run is killed: its sheet up, its pay request at the services (taken, its
// answer held back), or its answer heard.
enum class Step { SheetUp, PayAsked, Answered };

const QString weChatAppId = u"wx0123456789abcdef"_s;
const QString alipayScheme = u"velmoraScheme"_s;
const QString payPath = u"/payservice/pay"_s;
const QString weChatNotice = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString alipayNotice = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;

// A run of the app on the test's data folder, as this program started again: it pays one order
// (VELMORA_RUN_ORDER: a prepay id or a signed order string) with the payment app
// VELMORA_RUN_CHANNEL against the test's payment services, its sheet paid at once or left up
// ("wait" in VELMORA_RUN_SHEET). It writes what it meets on its output, a line each: "sheet
// <amount>", "result <code> <reason>". It runs until it is killed.
class PayingRun : public ApplicationDelegate, public WeChatClientDelegate
{
public:
    int exec()
    {
        const QString dataFolder = qEnvironmentVariable("VELMORA_DATA_DIR");
        Paths::setDataDirectory(dataFolder);
        ServiceSettings::setFilePath(QDir(dataFolder).filePath(u"services.ini"_s));
        Application::sharedApplication()->setDelegate(this);
        const bool pays = qgetenv("VELMORA_RUN_SHEET") != "wait";
        PaymentSheetPresenter::install([pays](const PaymentSheetRequest &sheet, auto done) {
            tell(u"sheet "_s + sheet.amount);
            if (pays)
                QMetaObject::invokeMethod(
                    qApp, [done] { done(PaymentOutcome::Paid); }, Qt::QueuedConnection);
            return true;
        });
        const QString order = qEnvironmentVariable("VELMORA_RUN_ORDER");
        if (qgetenv("VELMORA_RUN_CHANNEL") == "wechat") {
            WeChatClient::shared().registerApp(weChatAppId, u"Velmora"_s);
            WeChatPayRequest request;
            request.partnerId = u"1230000109"_s;
            request.prepayId = order;
            WeChatClient::shared().sendReq(request);
        } else {
            AlipayClient::shared().payOrder(order, alipayScheme, qApp,
                                            [this](const QVariantMap &result) { tellAlipay(result); });
        }
        return QCoreApplication::exec();
    }

    bool openURL(Application *, const QUrl &url, const QString &source, const QVariant &) override
    {
        if (source == WeChatClient::sourceApplication())
            return WeChatClient::shared().handleOpenURL(url, this);
        AlipayClient::shared().processOrderWithPaymentResult(url,
                                                             [this](const QVariantMap &result) { tellAlipay(result); });
        return true;
    }
    void onResp(const WeChatResponse &response) override
    {
        tell(u"result %1 %2"_s.arg(response.errCode).arg(response.errStr));
    }

private:
    void tellAlipay(const QVariantMap &result)
    {
        tell(u"result %1 %2"_s.arg(result.value(u"resultStatus"_s).toString(), result.value(u"memo"_s).toString()));
    }
    static void tell(const QString &line)
    {
        std::fputs(qPrintable(line.trimmed() + u'\n'), stdout);
        std::fflush(stdout);
    }
};

// A run of the app the test started, and the lines it wrote so far.
class Run
{
public:
    Run(Channel channel, const QString &order, bool pays)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELMORA_RUN_CHANNEL"_s, channel == Channel::WeChat ? u"wechat"_s : u"alipay"_s);
        environment.insert(u"VELMORA_RUN_ORDER"_s, order);
        environment.insert(u"VELMORA_RUN_SHEET"_s, pays ? u"pay"_s : u"wait"_s);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
        });
        m_process.start(QCoreApplication::applicationFilePath(), {});
    }
    ~Run() { kill(); }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    bool started() { return m_process.waitForStarted(); }
    // The last line written so far that `matches`; empty when none did.
    QString lastLine(const std::function<bool(const QString &)> &matches) const
    {
        for (auto line = m_lines.crbegin(); line != m_lines.crend(); ++line) {
            if (matches(*line))
                return *line;
        }
        return QString();
    }
    // The same, once there is one; empty when none came.
    QString waitFor(const std::function<bool(const QString &)> &matches) const
    {
        return QTest::qWaitFor([&] { return !lastLine(matches).isEmpty(); }, 120000) ? lastLine(matches) : QString();
    }
    static bool isOutcome(const QString &line)
    {
        return line.startsWith(u"result "_s) && !line.contains(u"支付结果确认中"_s);
    }
    QString waitForSheet() const
    {
        return waitFor([](const QString &line) { return line.startsWith(u"sheet "_s); });
    }
    // The outcome the payment app returned last, once it is no "being confirmed":
    // "result <code> <reason>".
    QString waitForOutcome() const { return waitFor(isOutcome); }
    // The amount its last sheet showed.
    QString shownAmount() const
    {
        return lastLine([](const QString &line) { return line.startsWith(u"sheet "_s); }).mid(6);
    }
    // SIGKILL: it ends where it is, nothing cleaned up.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

QString paid(Channel channel)
{
    return channel == Channel::WeChat ? u"result 0"_s : u"result 9000"_s;
}

QString refusedAsPaid(Channel channel)
{
    return (channel == Channel::WeChat ? u"result -1 "_s : u"result 4000 "_s) + u"该订单已支付"_s;
}

} // namespace

Q_DECLARE_METATYPE(Channel)
Q_DECLARE_METATYPE(Step)

// Runs of the app that pay through the payment apps, as processes of their own on one data
// folder and one user: one killed at every step of its payment and the app started again, two
// paying one order at once. The money is where the payment services say, taken once.
class PaymentRunsTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    Channel channel = Channel::WeChat;
    QString orderNo;
    // What is left to pay of it once its coins are spent, as the stand-in priced it.
    qint64 dueFen = 0;
    qint64 coinsBefore = 0;

    QString noticePath() const { return channel == Channel::WeChat ? weChatNotice : alipayNotice; }

    // A car wash of the demo member, partly paid in coins: what a run hands to its payment app.
    QString dueOrder()
    {
        standin.reset();
        coinsBefore = MoneyChecks::coinBalance(standin.server(), DueOrders::member);
        orderNo = DueOrders::addWashOrder(standin.server(), 10);
        const std::optional<PayableOrder> order = standin->state().payableOrders().find(orderNo);
        dueFen = order ? order->amountFen : 0;
        if (channel == Channel::WeChat)
            return DueOrders::weChatPrepayId(standin.server(), orderNo);
        return DueOrders::alipayOrderString(standin.server(), orderNo, standin.baseUrl() + alipayNotice);
    }

    // The order paid once, by `payId`, at the amount `shown` on the sheet that paid it; its
    // coins spent once.
    void checkPaidOnce(const QString &payId, const QString &shown)
    {
        QCOMPARE(shown, Money::yuanText(dueFen));
        MoneyChecks::checkPaidOnceBy(standin.server(), orderNo, noticePath(), payId, dueFen);
        const int coins = standin->state().payableOrders().find(orderNo)->goldNum;
        QVERIFY(coins > 0);
        QCOMPARE(MoneyChecks::coinBalance(standin.server(), DueOrders::member), coinsBefore - coins);
    }

    // The payIds asked of the services, in order, each once.
    QStringList payIds() const
    {
        QStringList asked;
        for (const StandinRequest &pay : standin->requests(payPath)) {
            const QString payId = pay.json.value(u"payId"_s).toString();
            if (!asked.contains(payId))
                asked.append(payId);
        }
        return asked;
    }

    static void rowsOnBothChannels(const QList<std::pair<Step, const char *>> &steps)
    {
        QTest::addColumn<Channel>("channel");
        QTest::addColumn<Step>("step");
        for (const auto &[step, name] : steps) {
            QTest::addRow("WeChat, %s", name) << Channel::WeChat << step;
            QTest::addRow("Alipay, %s", name) << Channel::Alipay << step;
        }
    }

private slots:
    void initTestCase() { PaymentTestSettings::write(QString()); }

    void cleanup() { standin->releaseReplies(payPath); }

    // The app killed at a step of its payment, then started again on the same data folder, pays
    // the order again: the services took it once, by the run that got to pay first, and the
    // second run is told so or pays; nothing of the payment was left in the data folder.
    void aRunKilledAtAnyStepLeavesOnePayment_data()
    {
        rowsOnBothChannels({{Step::SheetUp, "killed with its sheet up"},
                            {Step::PayAsked, "killed before the services' answer"},
                            {Step::Answered, "killed after the services' answer"}});
    }

    void aRunKilledAtAnyStepLeavesOnePayment()
    {
        QFETCH(Channel, channel);
        QFETCH(Step, step);
        this->channel = channel;
        const QString order = dueOrder();
        QVERIFY(!order.isEmpty());
        const QMap<QString, QByteArray> dataBefore = DataFolderFault::contents();
        if (step == Step::PayAsked)
            standin->holdReplies(payPath);
        Run first(channel, order, step != Step::SheetUp);
        QVERIFY(first.started());
        switch (step) {
        case Step::SheetUp:
            QVERIFY(!first.waitForSheet().isEmpty());
            break;
        case Step::PayAsked:
            // Taken in the services' commit; the answer waits.
            QTRY_VERIFY_WITH_TIMEOUT(standin->heldReplyCount(payPath) > 0, 120000);
            break;
        case Step::Answered:
            QCOMPARE(first.waitForOutcome(), paid(channel));
            break;
        }
        first.kill();
        standin->releaseReplies(payPath);
        QCOMPARE(payIds().size(), step == Step::SheetUp ? 0 : 1);
        QCOMPARE(DataFolderFault::contents(), dataBefore);

        Run second(channel, order, true);
        QVERIFY(second.started());
        const QString outcome = second.waitForOutcome();
        QCOMPARE(outcome, step == Step::SheetUp ? paid(channel) : refusedAsPaid(channel));
        QCOMPARE(DataFolderFault::contents(), dataBefore);
        checkPaidOnce(payIds().constFirst(), (step == Step::SheetUp ? second : first).shownAmount());
    }

    // Two runs pay one order at once: the first run's payment is taken, its answer held back,
    // while the second asks; the second is refused as paid, the first hears "paid".
    void twoRunsPayOneOrderAtOnce_data()
    {
        QTest::addColumn<Channel>("channel");
        QTest::newRow("WeChat") << Channel::WeChat;
        QTest::newRow("Alipay") << Channel::Alipay;
    }

    void twoRunsPayOneOrderAtOnce()
    {
        QFETCH(Channel, channel);
        this->channel = channel;
        const QString order = dueOrder();
        QVERIFY(!order.isEmpty());
        standin->holdReplies(payPath);
        Run first(channel, order, true);
        QVERIFY(first.started());
        QTRY_VERIFY_WITH_TIMEOUT(standin->heldReplyCount(payPath) > 0, 120000);
        Run second(channel, order, true);
        QVERIFY(second.started());
        // The second run is judged: before its sheet (Alipay) or as it pays, its answer held.
        QTRY_VERIFY_WITH_TIMEOUT(payIds().size() == 2 || !second.lastLine(Run::isOutcome).isEmpty(), 120000);
        standin->releaseReplies(payPath);
        QCOMPARE(first.waitForOutcome(), paid(channel));
        QCOMPARE(second.waitForOutcome(), refusedAsPaid(channel));
        checkPaidOnce(payIds().constFirst(), first.shownAmount());
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const ApplicationTeardown teardown;
    if (qEnvironmentVariableIsSet("VELMORA_RUN_CHANNEL"))
        return PayingRun().exec();
    TestSupport::prepareEnvironment();
    PaymentRunsTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_payment_runs.moc"
