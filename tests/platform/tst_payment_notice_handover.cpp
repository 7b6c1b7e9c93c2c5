#include "platform/base/PayServiceClient.h"
#include "platform/base/PaymentNoticeHandover.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/payservice/PayServices.h"
#include "tests/support/DueOrders.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/NetworkBetween.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const QString noticePath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString adoptPath = u"/payservice/adoptNotice"_s;

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(PaymentNoticeHandover::folder());
    QFile file(QDir(PaymentNoticeHandover::folder()).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList keptFiles()
{
    return QDir(PaymentNoticeHandover::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// A data folder of the last version holds notices it kept until the merchant took them: at
// start they go to the payment services, which owe them from then on.
class PaymentNoticeHandoverTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;

    // The notice the last version kept for a WeChat payment of WO1 (25 yuan), granted or with its
    // claim never answered.
    QJsonObject keptNotice(const QString &prepayId, bool granted) const
    {
        const QByteArray form = PaymentTestSettings::signedWeChatNotice({{u"return_code"_s, u"SUCCESS"_s},
                                                                         {u"result_code"_s, u"SUCCESS"_s},
                                                                         {u"prepay_id"_s, prepayId},
                                                                         {u"transaction_id"_s, u"4200000001"_s},
                                                                         {u"total_fee"_s, u"2500"_s}});
        return {{u"service"_s, u"wechat"_s},
                {u"url"_s, standin.baseUrl() + noticePath},
                {u"body"_s, QString::fromLatin1(form)},
                {u"acknowledgement"_s, u"SUCCESS"_s},
                {u"claim"_s,
                 QJsonObject{{u"record"_s, standin.baseUrl() + u"/payservice/claimTrade"_s},
                             {u"trade"_s,
                              QJsonObject{{u"service"_s, u"wechat"_s},
                                          {u"tradeNo"_s, u"4200000001"_s},
                                          {u"prepayId"_s, prepayId}}}}},
                {u"granted"_s, granted}};
    }

    bool handOver()
    {
        bool done = false;
        PaymentNoticeHandover::handOverKept([&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, 30000);
    }

private slots:
    void init()
    {
        standin.reset();
        QDir(PaymentNoticeHandover::folder()).removeRecursively();
    }

    void cleanup() { PaymentTestSettings::setPayServiceUrl(standin.baseUrl()); }

    // A granted notice, and one whose claim was never answered: the services own both and the
    // files go; the order is paid once, by the one payment. A set-aside and a lock stay as they were.
    void keptNoticesAreHandedOver_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("claim never answered") << false;
    }

    void keptNoticesAreHandedOver()
    {
        QFETCH(bool, granted);
        DueOrders::add(standin.server(), u"WO1"_s, 2500);
        const QString prepayId = DueOrders::weChatPrepayId(standin.server(), u"WO1"_s);
        const QByteArray notice = QJsonDocument(keptNotice(prepayId, granted)).toJson(QJsonDocument::Compact);
        QVERIFY(writeFile(u"0123456789abcdef0123456789abcdef.json"_s, notice));
        QVERIFY(writeFile(u"fedcba9876543210fedcba9876543210.json.unreadable"_s, "\x01\x02garbage"_ba));
        QVERIFY(writeFile(u"0123456789abcdef0123456789abcdef.lock"_s, QByteArray()));

        QVERIFY(handOver());
        QCOMPARE(standin->requests(adoptPath).size(), 1);
        QCOMPARE(standin->requests(adoptPath).first().json.value(u"notice"_s).toObject(),
                 keptNotice(prepayId, granted));
        QCOMPARE(keptFiles(),
                 (QStringList{u"0123456789abcdef0123456789abcdef.lock"_s,
                              u"fedcba9876543210fedcba9876543210.json.unreadable"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(standin->state().payableOrders().isPaid(u"WO1"_s), 30000);
        QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->paidFen, 2500);
        QCOMPARE(PaidTrades::paymentsToReturn(standin->state()), QList<QJsonObject>());

        // Handed over once: the next start has nothing to hand over.
        QVERIFY(handOver());
        QCOMPARE(standin->requests(adoptPath).size(), 1);
    }

    // What the services refuse (a claim edited away from what WeChat signed among it), what
    // cannot be read, and what no answer came for stays for the next start, when it goes.
    void aNoticeNotTakenStays()
    {
        DueOrders::add(standin.server(), u"WO1"_s, 2500);
        const QString prepayId = DueOrders::weChatPrepayId(standin.server(), u"WO1"_s);
        QVERIFY(writeFile(u"a.json"_s, QJsonDocument(keptNotice(prepayId, true)).toJson()));
        QVERIFY(writeFile(u"b.json"_s, R"({"service":"paypal"})"_ba));
        QVERIFY(writeFile(u"c.json"_s, "not json"_ba));
        QJsonObject edited = keptNotice(prepayId, true);
        QJsonObject claim = edited.value(u"claim"_s).toObject();
        QJsonObject trade = claim.value(u"trade"_s).toObject();
        trade.insert(u"tradeNo"_s, u"4200000002"_s);
        claim.insert(u"trade"_s, trade);
        edited.insert(u"claim"_s, claim);
        QVERIFY(writeFile(u"d.json"_s, QJsonDocument(edited).toJson()));

        NetworkBetween network(standin->port());
        network.setDown(true);
        PaymentTestSettings::setPayServiceUrl(network.baseUrl());
        QVERIFY(handOver());
        QCOMPARE(keptFiles(), (QStringList{u"a.json"_s, u"b.json"_s, u"c.json"_s, u"d.json"_s}));
        QVERIFY(standin->requests(adoptPath).isEmpty());

        network.setDown(false);
        QVERIFY(handOver());
        QCOMPARE(standin->requests(adoptPath).size(), 3);
        QCOMPARE(keptFiles(), (QStringList{u"b.json"_s, u"c.json"_s, u"d.json"_s}));
        // Paid once, by the trade WeChat signed.
        QTRY_VERIFY_WITH_TIMEOUT(standin->state().payableOrders().isPaid(u"WO1"_s), 30000);
        QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->paidFen, 2500);
        const QList<ServicePayment> taken = standin->state().payServices().paymentsOf(u"WO1"_s);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.constFirst().tradeNo, u"4200000001"_s);
        QCOMPARE(PaidTrades::paymentsToReturn(standin->state()), QList<QJsonObject>());
    }

    // Nothing kept, nothing made: no folder appears in the data folder.
    void nothingKeptMakesNothing()
    {
        QVERIFY(handOver());
        QVERIFY(!QFileInfo::exists(PaymentNoticeHandover::folder()));
        QVERIFY(standin->requests(adoptPath).isEmpty());
    }
};

VELMORA_LOGIC_TEST_MAIN(PaymentNoticeHandoverTest)
#include "tst_payment_notice_handover.moc"
