#include "standin/StateStore.h"
#include "tests/standin/PayServiceTestOrders.h"
#include "tests/support/StandinClient.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString demoUser = u"13800138000"_s;
const QString washOrder = u"WO20150312001"_s; // 25.00 and 5 coins, of data/payableOrders.json

// A merchant's notify address that takes each notice and answers it only when told to: until
// then a notice stays on its way.
class NotifyAddress : public QObject
{
public:
    NotifyAddress()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_received;
                if (m_answering)
                    answer(socket);
            }
        });
    }
    QString url() const { return u"http://127.0.0.1:%1/notify"_s.arg(m_server.serverPort()); }
    int received() const { return m_received; }
    void startAnswering() { m_answering = true; }

private:
    static void answer(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\nConnection: "
                          "close\r\n\r\nsuccess");
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    int m_received = 0;
    bool m_answering = false;
};

} // namespace

// The real velmora-standin with a state file, killed outright (SIGKILL) in the middle of a
// payment and started again on the same file: the payment is taken once, answered the same
// when asked again by its payId, and its notice goes after the restart.
class PayServicesRestartTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
    StandinClient client{[this] { return u"http://127.0.0.1:%1"_s.arg(m_port); }};

    QString stateFile() const { return m_folder.filePath(u"standin.db"_s); }

    // Starts it on the same port each time, as the WeChat notify address names it; without
    // `servicesKeys`, the payment services have none of their keys.
    void start(bool servicesKeys = true)
    {
        m_output.clear();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(VELMORA_STANDIN_EXECUTABLE),
                        {u"--port"_s, QString::number(m_port), u"--data"_s, QStringLiteral(VELMORA_STANDIN_DATA),
                         u"--state"_s, stateFile(), u"--settings"_s,
                         PayServiceTestOrders::writeSettings(m_folder.path(), servicesKeys)});
        QVERIFY(m_process.waitForStarted());
        QVERIFY2(waitToHear(u"listening on"_s), qPrintable(m_output));
    }

    // Reads its console, the event loop running (the test's own clients and notify address with
    // it), until a line contains `text`.
    bool waitToHear(const QString &text)
    {
        return QTest::qWaitFor(
            [&] {
                m_output += QString::fromUtf8(m_process.readAll());
                return m_output.contains(text);
            },
            30000);
    }

    void kill()
    {
        m_process.kill();
        QVERIFY(m_process.waitForFinished());
    }

    QJsonObject pay(const QJsonObject &request) { return client.post(u"/payservice/pay"_s, request); }

    int payState()
    {
        return client.post(u"orderPayState"_s, {{u"mobileNo"_s, demoUser}, {u"orderNo"_s, washOrder}})
            .value(u"data"_s)
            .toObject()
            .value(u"payState"_s)
            .toInt(-1);
    }

    // Where the money is, read from the state file once the stand-in is gone: the order paid once
    // at its amount by the one payment the services took, and `returned` payments (of other
    // orders) kept to return.
    void checkTheMoney(const QString &tradeNo, int returned = 0)
    {
        const QString connection = u"money"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(stateFile());
            QVERIFY(db.open());
            const auto one = [&db](const QString &sql) {
                QSqlQuery query(db);
                query.prepare(sql);
                query.addBindValue(washOrder);
                return query.exec() && query.next() ? query.value(0).toString() : u"none"_s;
            };
            QCOMPARE(one(u"SELECT group_concat(tradeNo || ' ' || amountFen) FROM payments WHERE orderNo = ?"_s),
                     tradeNo + u" 2500"_s);
            QCOMPARE(one(u"SELECT paid || ' ' || paidFen FROM payable WHERE orderNo = ?"_s), u"1 2500"_s);
            QCOMPARE(one(u"SELECT count(*) FROM records WHERE kind = 'paymentToReturn' AND ? <> ''"_s),
                     QString::number(returned));
        }
        QSqlDatabase::removeDatabase(connection);
    }

private slots:
    void init()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        QFile::remove(stateFile());
        QFile::remove(stateFile() + u"-wal"_s);
        QFile::remove(stateFile() + u"-shm"_s);
    }

    void cleanup()
    {
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }

    // Killed once the payment is kept, before its answer is read (its notice held on its way,
    // so that the kill comes before it is acknowledged, however loaded the machine): the app
    // asks again by the same payId and hears it was paid, one payment was taken, and its notice
    // goes after the restart.
    void killedBeforeTheAnswerIsRead()
    {
        NotifyAddress notify;
        start();
        const QJsonObject request{
            {u"service"_s, u"alipay"_s},
            {u"orderString"_s, PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, notify.url())},
            {u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}};
        QNetworkAccessManager network;
        QNetworkRequest post(QUrl(u"http://127.0.0.1:%1/payservice/pay"_s.arg(m_port)));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        QNetworkReply *unread = network.post(post, QJsonDocument(request).toJson());
        QVERIFY(waitToHear(u"payservice took the alipay payment"_s));
        kill();
        unread->abort();
        unread->deleteLater();

        notify.startAnswering();
        start();
        const QJsonObject again = pay(request);
        QCOMPARE(again.value(u"info"_s).toString(), u"支付成功"_s);
        const QString tradeNo = again.value(u"data"_s).toObject().value(u"tradeNo"_s).toString();
        QCOMPARE(pay(request), again);
        QCOMPARE(payState(), 1);
        QVERIFY(waitToHear(u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, washOrder)));
        kill();
        checkTheMoney(tradeNo);
    }

    // A payment answered, then the stand-in started again without the payment services' keys:
    // the same payId gets the answer it had (no "支付服务暂不可用"), nothing is taken twice.
    void aPaidPayIdIsAnsweredAfterARestartWithoutKeys_data()
    {
        QTest::addColumn<QString>("service");
        QTest::newRow("WeChat") << u"wechat"_s;
        QTest::newRow("Alipay") << u"alipay"_s;
    }

    void aPaidPayIdIsAnsweredAfterARestartWithoutKeys()
    {
        QFETCH(QString, service);
        NotifyAddress notify;
        notify.startAnswering();
        start();
        QJsonObject request{{u"service"_s, service}, {u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}};
        if (service == u"wechat")
            request.insert(u"prepayId"_s,
                           client
                               .post(u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s,
                                     {{u"mobileNo"_s, demoUser},
                                      {u"orderNo"_s, washOrder},
                                      {u"payMoney"_s, u"25.00"_s},
                                      {u"payType"_s, 0},
                                      {u"goldNum"_s, 5}})
                               .value(u"object"_s)
                               .toObject()
                               .value(u"prepayId"_s)
                               .toString());
        else
            request.insert(u"orderString"_s,
                           PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, notify.url()));
        const QJsonObject paid = pay(request);
        QCOMPARE(paid.value(u"info"_s).toString(), u"支付成功"_s);
        const QString tradeNo = paid.value(u"data"_s).toObject().value(u"tradeNo"_s).toString();
        QVERIFY(waitToHear(u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, washOrder)));
        kill();

        start(false);
        QCOMPARE(pay(request), paid);
        QCOMPARE(payState(), 1);
        kill();
        checkTheMoney(tradeNo);
    }

    // Killed after the answer, while its notice was still on its way: the notice goes again
    // after the restart, once, and is not sent after it was acknowledged.
    void killedBeforeTheNoticeWent()
    {
        NotifyAddress notify;
        start();
        const QJsonObject request{
            {u"service"_s, u"alipay"_s},
            {u"orderString"_s, PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, notify.url())},
            {u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}};
        const QJsonObject paid = pay(request);
        QCOMPARE(paid.value(u"info"_s).toString(), u"支付成功"_s);
        const QString tradeNo = paid.value(u"data"_s).toObject().value(u"tradeNo"_s).toString();
        QTRY_COMPARE(notify.received(), 1);
        kill();

        notify.startAnswering();
        start();
        QVERIFY(waitToHear(u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, washOrder)));
        QCOMPARE(notify.received(), 2);
        QCOMPARE(pay(request), paid);
        QCOMPARE(payState(), 1);
        kill();
        checkTheMoney(tradeNo);
    }
    // A state file of the version before the services kept their own record: a trade whose claim
    // was granted and whose money no notice applied becomes a payment the services hold, and its
    // notice pays the order; a trade that paid its order, or was kept to return, stays as it was.
    void aStateFileOfTheLastVersionIsMigrated()
    {
        const QString connection = u"old"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(stateFile());
            QVERIFY(db.open());
            QSqlQuery sql(db);
            const QStringList statements{
                u"CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT)"_s,
                u"CREATE TABLE records(kind TEXT NOT NULL, id TEXT NOT NULL, place INTEGER NOT NULL, row TEXT NOT "
                u"NULL, PRIMARY KEY(kind, id))"_s,
                u"CREATE TABLE counters(kind TEXT PRIMARY KEY, value INTEGER NOT NULL)"_s,
                u"CREATE TABLE members(mobileNo TEXT PRIMARY KEY, coins INTEGER NOT NULL, held INTEGER NOT NULL "
                u"DEFAULT 0)"_s,
                u"CREATE TABLE favourites(mobileNo TEXT NOT NULL, carId TEXT NOT NULL, place INTEGER NOT NULL, "
                u"PRIMARY KEY(mobileNo, carId))"_s,
                u"CREATE TABLE payable(orderNo TEXT PRIMARY KEY, mobileNo TEXT NOT NULL, payType INTEGER NOT NULL, "
                u"amountFen INTEGER NOT NULL, goldNum INTEGER NOT NULL, paid INTEGER NOT NULL, paidFen INTEGER NOT "
                u"NULL)"_s,
                u"CREATE TABLE prepay(prepayId TEXT PRIMARY KEY, orderNo TEXT NOT NULL)"_s,
                u"CREATE TABLE loginCodes(mobileNo TEXT PRIMARY KEY, code TEXT NOT NULL, sentAt INTEGER NOT NULL, "
                u"wrongTries INTEGER NOT NULL)"_s,
                u"CREATE TABLE images(name TEXT PRIMARY KEY, contentType TEXT NOT NULL)"_s,
                u"CREATE INDEX recordsByPlace ON records(place)"_s,
                u"CREATE TABLE loginLimits(mobileNo TEXT PRIMARY KEY, windowStart INTEGER NOT NULL, sends INTEGER "
                u"NOT NULL, wrongTries INTEGER NOT NULL)"_s,
                u"INSERT INTO meta VALUES('seeded', '1')"_s,
                u"INSERT INTO members VALUES('13800138000', 520, 0)"_s,
                // Granted, claimed, never noticed: the services hold its money.
                u"INSERT INTO payable VALUES('WO20150312001', '13800138000', 0, 2500, 0, 0, 0)"_s,
                u"INSERT INTO prepay VALUES('wxOLD1', 'WO20150312001')"_s,
                u"INSERT INTO records VALUES('paidTrade', 'WO20150312001', 1, '{\"id\":\"WO20150312001\","
                u"\"service\":\"wechat\",\"tradeNo\":\"4200OLD1\",\"amountFen\":2500,\"claimedAt\":1}')"_s,
                u"INSERT INTO records VALUES('grantedTrade', 'wechat/4200OLD1', 2, '{\"id\":\"wechat/4200OLD1\","
                u"\"orderNo\":\"WO20150312001\",\"amountFen\":2500}')"_s,
                // Paid by its notice, and a second payment of it kept to return.
                u"INSERT INTO payable VALUES('SO20150312001', '13800138000', 1, 0, 0, 1, 38000)"_s,
                u"INSERT INTO records VALUES('paidTrade', 'SO20150312001', 3, '{\"id\":\"SO20150312001\","
                u"\"service\":\"wechat\",\"tradeNo\":\"4200OLD2\",\"amountFen\":38000,\"claimedAt\":1}')"_s,
                u"INSERT INTO records VALUES('grantedTrade', 'wechat/4200OLD2', 4, '{\"id\":\"wechat/4200OLD2\","
                u"\"orderNo\":\"SO20150312001\",\"amountFen\":38000}')"_s,
                u"INSERT INTO records VALUES('grantedTrade', 'alipay/2088OLD3', 5, '{\"id\":\"alipay/2088OLD3\","
                u"\"orderNo\":\"SO20150312001\",\"amountFen\":38000}')"_s,
                u"INSERT INTO records VALUES('paymentToReturn', 'alipay/2088OLD3', 6, '{\"id\":\"alipay/2088OLD3\","
                u"\"orderNo\":\"SO20150312001\",\"service\":\"alipay\",\"tradeNo\":\"2088OLD3\","
                u"\"amountFen\":38000,\"reason\":\"订单已支付\",\"time\":\"2025-01-01 10:00:00\"}')"_s,
                u"PRAGMA application_id = %1"_s.arg(StateStore::applicationId),
                u"PRAGMA user_version = 2"_s,
            };
            for (const QString &statement : statements)
                QVERIFY2(sql.exec(statement), qPrintable(statement + sql.lastError().text()));
        }
        QSqlDatabase::removeDatabase(connection);

        start();
        QVERIFY(waitToHear(u"notice of trade 4200OLD1 (order %1) was acknowledged"_s.arg(washOrder)));
        QCOMPARE(payState(), 1);
        kill();
        checkTheMoney(u"4200OLD1"_s, 1);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(stateFile());
            QVERIFY(db.open());
            QSqlQuery kept(u"SELECT group_concat(tradeNo) FROM payments WHERE orderNo = 'SO20150312001'"_s, db);
            QVERIFY(kept.next());
            QVERIFY(kept.isNull(0));
            QSqlQuery toReturn(u"SELECT id, json_extract(row, '$.amountFen') FROM records WHERE kind = "
                               u"'paymentToReturn'"_s,
                               db);
            QVERIFY(toReturn.next());
            QCOMPARE(toReturn.value(0).toString(), u"alipay/2088OLD3"_s);
            QCOMPARE(toReturn.value(1).toInt(), 38000);
            QVERIFY(!toReturn.next());
        }
        QSqlDatabase::removeDatabase(connection);
    }
};

VELMORA_LOGIC_TEST_MAIN(PayServicesRestartTest)
#include "tst_pay_services_restart.moc"
