#include "platform/base/Application.h"
#include "platform/base/PaidTradeRecord.h"
#include "platform/base/Paths.h"
#include "platform/base/PaymentNoticeSender.h"
#include "platform/base/ServiceSettings.h"
#include "platform/base/WeChatClient.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QString noticePath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString claimPath = u"/payservice/claimTrade"_s;
const QString prepayId = u"wx1"_s;
const QString appId = u"wx0123456789abcdef"_s;

WeChatPayRequest payRequest()
{
    WeChatPayRequest request;
    request.partnerId = u"1230000109"_s;
    request.prepayId = prepayId;
    request.amount = u"25.00"_s;
    return request;
}

// Another run of the app on the same data folder, as this test program started again: "pay"
// pays the prepay order with WeChat and waits to be ended; "sendKept" sends what is kept, as at
// a start, and ends once it is done.
int secondRun(const QByteArray &role)
{
    const QString dataFolder = qEnvironmentVariable("VELMORA_SECOND_RUN_DATA");
    Paths::setDataDirectory(dataFolder);
    ServiceSettings::setFilePath(QDir(dataFolder).filePath(u"services.ini"_s));
    if (role == "pay") {
        WeChatClient &client = WeChatClient::shared();
        client.registerApp(appId, u"Velmora"_s);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        client.sendReq(payRequest());
        return QCoreApplication::exec();
    }
    PaymentNoticeSender &sender = PaymentNoticeSender::shared();
    sender.sendKept();
    if (!QTest::qWaitFor([&sender] { return sender.pendingCount() == 0; }, 60000))
        return 2;
    return 0;
}

} // namespace

// The notices kept in the data folder outlive every interruption: a run ended inside its
// claim, a notice damaged on the disk, two runs on one folder.
class PaymentNoticeSenderTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    PaymentNoticeSender &sender = PaymentNoticeSender::shared();

    // Starts another run of the app on this data folder in `role`.
    void startSecondRun(QProcess &run, const QByteArray &role)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELMORA_SECOND_RUN"_s, QString::fromLatin1(role));
        environment.insert(u"VELMORA_SECOND_RUN_DATA"_s, TestSupport::dataDirectory());
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(run.waitForStarted());
    }

    // WO1, due at 25 yuan with the prepay order wx1; "claimed": another payment of it under way.
    PayableOrders &dueOrder(bool claimed)
    {
        standin.reset();
        PayableOrders &orders = standin->state().payableOrders();
        orders.add({u"WO1"_s, u"13800138000"_s, 0, 2500, 0});
        orders.addPrepayId(prepayId, u"WO1"_s);
        if (claimed)
            PaidTrades::claim(standin->state(), u"WO1"_s, u"alipay"_s, u"A0"_s, 2500);
        return orders;
    }

private slots:
    void initTestCase() { PaymentTestSettings::write(QString()); }

    void cleanup()
    {
        standin->releaseReplies(claimPath);
        PaymentTestSettings::setWeChatNotifyUrl(QString());
    }

    // An app ended while the record had not answered its claim leaves the notice kept with its
    // claim; the next start asks the record again by the same trade before it sends anything:
    // granted, the notice goes and pays the order; refused, it goes unsent.
    void aRunEndedInsideItsClaimIsAskedAgainAtTheNextStart_data()
    {
        QTest::addColumn<bool>("anotherUnderWay");
        QTest::newRow("granted") << false;
        QTest::newRow("refused: another payment under way") << true;
    }

    void aRunEndedInsideItsClaimIsAskedAgainAtTheNextStart()
    {
        QFETCH(bool, anotherUnderWay);
        dueOrder(anotherUnderWay);
        PaymentTestSettings::setWeChatNotifyUrl(standin.baseUrl() + noticePath);
        standin->holdReplies(claimPath);
        QProcess run;
        startSecondRun(run, "pay");
        QTRY_COMPARE_WITH_TIMEOUT(standin->heldReplyCount(claimPath), 1, 60000);
        run.kill();
        QVERIFY(run.waitForFinished());
        QCOMPARE(sender.keptCount(), 1);
        standin->releaseReplies(claimPath);

        sender.sendKept();
        QTRY_COMPARE_WITH_TIMEOUT(sender.pendingCount(), 0, 60000);
        QCOMPARE(sender.keptCount(), 0);
        const QList<StandinRequest> claims = standin->requests(claimPath);
        QCOMPARE(claims.size(), 2);
        QCOMPARE(claims.last().json, claims.first().json);
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, anotherUnderWay ? 0 : 1, !anotherUnderWay,
                           anotherUnderWay ? QString() : claims.first().json.value(u"tradeNo"_s).toString(), 2500);
    }

    // A kept notice that cannot be read may tell of money taken: it is set aside under another
    // name, and the log names it; it is never deleted.
    void anUnreadableNoticeIsSetAsideNeverDeleted()
    {
        dueOrder(false);
        const QByteArray damaged = [] {
            QByteArray bytes(300, Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(QRandomGenerator::global()->bounded(256));
            return bytes;
        }();
        const QString folder = QDir(TestSupport::dataDirectory()).filePath(u"PaymentNotices"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(u"0123456789abcdef0123456789abcdef.json"_s);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(damaged), damaged.size());
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"cannot be read; set aside as .*\\.json\\.unreadable"_s));
        sender.sendKept();
        QCOMPARE(sender.pendingCount(), 0);
        QCOMPARE(sender.keptCount(), 0);
        QFile aside(file + u".unreadable"_s);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
        aside.remove();
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
    }

    // Two runs on one data folder: while this run awaits the claim of the notice it kept, a
    // second run's start sends none of it; the claim then refused, nothing was taken and nothing
    // is held to return.
    void aSecondRunLeavesANoticeWhoseClaimIsAwaited()
    {
        dueOrder(true);
        PaymentTestSettings::setWeChatNotifyUrl(standin.baseUrl() + noticePath);
        standin->holdReplies(claimPath);
        WeChatClient &client = WeChatClient::shared();
        client.reset();
        client.registerApp(appId, u"Velmora"_s);
        client.setScriptedOutcome(PaymentOutcome::Paid);
        QVERIFY(client.sendReq(payRequest()));
        QTRY_COMPARE_WITH_TIMEOUT(standin->heldReplyCount(claimPath), 1, 60000);

        QProcess run;
        startSecondRun(run, "sendKept");
        QSignalSpy finished(&run, &QProcess::finished);
        QVERIFY(finished.wait(120000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(standin->requests(noticePath).isEmpty());
        QCOMPARE(sender.keptCount(), 1);

        standin->releaseReplies(claimPath);
        QTRY_COMPARE_WITH_TIMEOUT(sender.pendingCount(), 0, 60000);
        QCOMPARE(sender.keptCount(), 0);
        QCOMPARE(standin->requests(claimPath).size(), 1);
        MoneyChecks::check(standin.server(), u"WO1"_s, noticePath, 0, false);
        QCOMPARE(PaidTrades::paidTrade(standin->state(), u"WO1"_s)->value(u"tradeNo"_s).toString(), u"A0"_s);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const ApplicationTeardown teardown;
    TestSupport::prepareEnvironment();
    if (const QByteArray role = qgetenv("VELMORA_SECOND_RUN"); !role.isEmpty())
        return secondRun(role);
    PaymentNoticeSenderTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_payment_notice_sender.moc"
