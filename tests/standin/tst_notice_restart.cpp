#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/payservice/PayServices.h"
#include "tests/standin/PayServiceTestOrders.h"
#include "tests/support/DueOrders.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString weChatPath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
// Of data/payableOrders.json: a wash of 25.00 with 5 coins, a body repair of 380.
const QString washOrder = u"WO20150312001"_s;
const QString sprayOrder = u"SO20150312001"_s;

} // namespace

// The stand-in stopped with notices owed to the business's own callbacks and started on another
// port: each notice reaches it there once and pays its order, whether the state file keeps
// the callbacks as this version does or as the last one did, with the port of the moment.
class NoticeRestartTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_output;

    QString stateFile() const { return m_folder.filePath(u"standin.db"_s); }

    // Runs `statements` on the state file itself, no stand-in holding it.
    void runOnFile(const QStringList &statements)
    {
        const QString connection = u"edit"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(stateFile());
            QVERIFY(db.open());
            for (const QString &statement : statements) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(statement), qPrintable(statement));
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // One value of the state file: the first column of the first row.
    QString one(const QString &sql, const QString &orderNo)
    {
        const QString connection = u"money"_s;
        QString value = u"none"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(stateFile());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(sql);
                query.addBindValue(orderNo);
                if (query.exec() && query.next())
                    value = query.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return value;
    }

    // The payments of both services, taken and kept with their notices owed and none sent; the
    // port the stand-in listened on then.
    quint16 payOwingNotices(QStringList &tradeNos)
    {
        StandinServer server(QStringLiteral(VELMORA_STANDIN_DATA), stateFile());
        const quint16 port = server.start();
        if (port == 0)
            return 0;
        PayServiceTestOrders::giveKeys(server);
        const QString prepayId = DueOrders::weChatPrepayId(server, sprayOrder);
        const QList<QJsonObject> requests{
            {{u"service"_s, u"alipay"_s},
             {u"orderString"_s,
              PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, server.url(alipayPath))}},
            {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}}};
        for (QJsonObject request : requests) {
            request.insert(u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
            PayServices::Outcome outcome;
            server.keepChange([&] { outcome = server.state().payServices().pay(request); });
            if (outcome.payment)
                tradeNos.append(outcome.payment->tradeNo);
        }
        return port;
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(stateFile() + suffix);
    }

    void eachOwedNoticeReachesTheBusinessOnItsNewPort_data()
    {
        QTest::addColumn<bool>("lastVersion");
        QTest::newRow("kept by this version") << false;
        QTest::newRow("kept by the last version, naming its old port") << true;
    }

    void eachOwedNoticeReachesTheBusinessOnItsNewPort()
    {
        QFETCH(bool, lastVersion);
        QStringList tradeNos;
        const quint16 oldPort = payOwingNotices(tradeNos);
        QVERIFY(oldPort != 0);
        QCOMPARE(tradeNos.size(), 2);
        QCOMPARE(one(u"SELECT count(*) FROM payNotices WHERE url LIKE '/%' AND state = 0 AND ? <> ''"_s, washOrder),
                 u"2"_s);
        if (lastVersion) {
            // The last version kept the business's callbacks whole, with the port of the moment.
            const QString base = u"http://127.0.0.1:%1"_s.arg(oldPort);
            runOnFile({u"UPDATE payNotices SET url = '%1' || url"_s.arg(base),
                       u"UPDATE payPrepay SET notifyUrl = '%1' || notifyUrl"_s.arg(base),
                       u"PRAGMA user_version = 3"_s});
        }
        // Something else has the old port now.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, oldPort));

        QProcess standin;
        standin.setProcessChannelMode(QProcess::MergedChannels);
        standin.start(QStringLiteral(VELMORA_STANDIN_EXECUTABLE),
                      {u"--port"_s, u"0"_s, u"--data"_s, QStringLiteral(VELMORA_STANDIN_DATA), u"--state"_s,
                       stateFile(), u"--settings"_s, PayServiceTestOrders::writeSettings(m_folder.path())});
        QVERIFY(standin.waitForStarted());
        const auto hear = [&](const QString &text) {
            return QTest::qWaitFor(
                [&] {
                    m_output += QString::fromUtf8(standin.readAll());
                    return m_output.contains(text);
                },
                30000);
        };
        m_output.clear();
        for (const QString &tradeNo : std::as_const(tradeNos))
            QVERIFY2(hear(u"notice of trade %1 (order "_s.arg(tradeNo)
                          + u"%1) was acknowledged"_s.arg(tradeNo == tradeNos.constFirst() ? washOrder : sprayOrder)),
                     qPrintable(m_output));
        standin.terminate();
        QVERIFY(hear(u"velmora-standin: stopped"_s));
        QVERIFY(standin.waitForFinished());
        const QString port = QRegularExpression(u"listening on http://127.0.0.1:(\\d+)"_s).match(m_output).captured(1);
        QVERIFY(!port.isEmpty() && port != QString::number(oldPort));
        for (const QString &tradeNo : std::as_const(tradeNos)) {
            QCOMPARE(m_output.count(u"notice of trade %1 (order"_s.arg(tradeNo)), 2); // sent, acknowledged
            QVERIFY(m_output.contains(u"notice of trade %1 (order %2) to http://127.0.0.1:%3/"_s.arg(
                tradeNo, tradeNo == tradeNos.constFirst() ? washOrder : sprayOrder, port)));
        }

        // Where the money is: each order paid once, at its amount, by the one payment taken.
        const QList<std::tuple<QString, QString, QString>> orders{{washOrder, tradeNos.at(0), u"2500"_s},
                                                                  {sprayOrder, tradeNos.at(1), u"38000"_s}};
        for (const auto &[orderNo, tradeNo, fen] : orders) {
            QCOMPARE(
                one(u"SELECT group_concat(tradeNo || ' ' || amountFen) FROM payments WHERE orderNo = ?"_s, orderNo),
                tradeNo + u' ' + fen);
            QCOMPARE(one(u"SELECT paid || ' ' || paidFen FROM payable WHERE orderNo = ?"_s, orderNo), u"1 "_s + fen);
        }
        QCOMPARE(one(u"SELECT count(*) FROM records WHERE kind = 'paymentToReturn' AND ? <> ''"_s, washOrder), u"0"_s);
        QCOMPARE(
            one(u"SELECT group_concat(DISTINCT url) FROM payNotices WHERE url NOT LIKE '/%' OR ? = ''"_s, washOrder),
            QString());
        QCOMPARE(one(u"SELECT count(*) FROM payNotices WHERE state = 1 AND ? <> ''"_s, washOrder), u"2"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(NoticeRestartTest)
#include "tst_notice_restart.moc"
