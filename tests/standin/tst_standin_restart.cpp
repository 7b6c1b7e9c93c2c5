#include "standin/StandinServer.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinClient.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString member = u"13912340001"_s;
const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

// The real velmora-standin with a state file, killed outright (SIGKILL) right after what a user
// did and started again on the same file: what it answered before is all still there.
class StandinRestartTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_baseUrl;
    QString m_startOutput; // what it said up to "listening on"
    StandinClient client{[this] { return m_baseUrl; }};

    QString stateFile() const { return m_folder.filePath(u"standin.db"_s); }

    // Starts it on a free port and waits until it says where it listens.
    void start()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(VELMORA_STANDIN_EXECUTABLE),
                        {u"--port"_s, u"0"_s, u"--data"_s, QStringLiteral(VELMORA_STANDIN_DATA), u"--state"_s,
                         stateFile(), u"--settings"_s, m_folder.filePath(u"services.ini"_s)});
        QVERIFY(m_process.waitForStarted());
        static const QRegularExpression listening(u"listening on (http://127\\.0\\.0\\.1:\\d+)"_s);
        QString out;
        QRegularExpressionMatch match;
        while (!(match = listening.match(out)).hasMatch()) {
            QVERIFY2(m_process.waitForReadyRead(60000), qPrintable(out));
            out += QString::fromUtf8(m_process.readAll());
        }
        m_baseUrl = match.captured(1);
        m_startOutput = out;
    }

    // The arguments that start it on `state`.
    QStringList arguments(const QString &state) const
    {
        return {u"--port"_s,  u"0"_s, u"--data"_s,     QStringLiteral(VELMORA_STANDIN_DATA),
                u"--state"_s, state,  u"--settings"_s, m_folder.filePath(u"services.ini"_s)};
    }

    // SIGKILL: no chance to tidy up or write anything more.
    void kill()
    {
        m_process.kill();
        QVERIFY(m_process.waitForFinished());
    }

    void restart()
    {
        kill();
        start();
    }

    QJsonArray washOrders()
    {
        return client.list(u"washOrderList"_s, {{u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
    }

    std::optional<int> washState(const QString &orderId)
    {
        for (const QJsonValue &order : washOrders()) {
            if (order.toObject().value(u"id"_s).toString() == orderId)
                return order.toObject().value(u"washOrderType"_s).toInt();
        }
        return std::nullopt;
    }

    // A new wash order of one standard wash, paid in full through a payment service.
    QString orderWash()
    {
        const QJsonArray beans{QJsonObject{{u"washOrderContentId"_s, u"WS01"_s}, {u"washOrderContentNum"_s, 1}}};
        const QJsonObject reply = client.post(u"createWashCarOrder"_s,
                                              {{u"mobileNo"_s, member},
                                               {u"carStoreId"_s, u"101"_s},
                                               {u"washOrderContentBeans"_s, beans},
                                               {u"goldNum"_s, 0}});
        return reply.value(u"data"_s).toObject().value(u"washCarOrderId"_s).toString();
    }

    QByteArray alipayNotice(const QString &orderId)
    {
        return PaymentTestSettings::signedAlipayNotice(
            {{u"out_trade_no"_s, orderId}, {u"total_fee"_s, u"25.00"_s}, {u"trade_status"_s, u"TRADE_SUCCESS"_s}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(writeFile(m_folder.filePath(u"alipay.pem"_s), PaymentTestSettings::noticeKeys().alipayPublicPem));
        QVERIFY(writeFile(m_folder.filePath(u"api-key"_s), PaymentTestSettings::noticeKeys().weChatApiKey));
        QVERIFY(writeFile(m_folder.filePath(u"services.ini"_s),
                          "[alipay]\nalipayPublicKeyFile=alipay.pem\n[wechat]\napiKeyFile=api-key\n"));
        start();
    }

    void cleanupTestCase() { kill(); }

    void ordersAndPaymentsSurvive()
    {
        const QString paid = orderWash();
        const QString unpaid = orderWash();
        QVERIFY(!paid.isEmpty() && !unpaid.isEmpty());
        QCOMPARE(client.postForm(alipayPath, alipayNotice(paid)), "success"_ba);
        QCOMPARE(washState(paid), 0);
        restart();

        QCOMPARE(washState(paid), 0);
        QCOMPARE(washState(unpaid), -1);
        // The payment made while it was down is settled by the notice sent again.
        QCOMPARE(client.postForm(alipayPath, alipayNotice(unpaid)), "success"_ba);
        QCOMPARE(washState(unpaid), 0);
        // A repeat of the first changes nothing, and the order numbers go on where they were.
        QCOMPARE(client.postForm(alipayPath, alipayNotice(paid)), "success"_ba);
        const QString next = orderWash();
        QVERIFY(next != paid && next != unpaid);
        QCOMPARE(washOrders().size(), 3);
    }

    void uploadsSurvive()
    {
        const QJsonObject upload = client.uploadPhoto(Qt::darkRed).value(u"data"_s).toObject();
        const QString image = upload.value(u"imagePath"_s).toString();
        const QString thumbnail = upload.value(u"breviaryImagePath"_s).toString();
        QVERIFY(!image.isEmpty());
        restart();

        // Its addresses name the old port: the paths are what it keeps.
        const auto pathOf = [](const QString &url) { return QUrl(url).path(); };
        QCOMPARE(client.status(m_baseUrl + pathOf(image)), 200);
        QCOMPARE(client.status(m_baseUrl + pathOf(thumbnail)), 200);
        const QJsonObject form = StandinClient::sellForm(member, member, pathOf(image), pathOf(thumbnail));
        QCOMPARE(client.post(u"pubilshCar"_s, form).value(u"info"_s).toString(), u"发布成功"_s);
        restart();

        const QJsonArray cars =
            client.list(u"myUploadCarList"_s, {{u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
        QCOMPARE(cars.size(), 1);
        QCOMPARE(client.status(cars.first().toObject().value(u"carImage"_s).toString()), 200);
    }

    // A second stand-in on the file, by its name or through a link to it, refuses to start and
    // names the file and the first; the first goes on alone.
    void aSecondStandinOnTheFileRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("its own name") << u"standin.db"_s;
        QTest::newRow("a symbolic link") << u"link.db"_s;
    }

    void aSecondStandinOnTheFileRefuses()
    {
        QFETCH(QString, name);
        const QString link = m_folder.filePath(u"link.db"_s);
        QVERIFY(QFile::exists(link) || QFile::link(stateFile(), link));
        const QString other = m_folder.filePath(name);
        QProcess second;
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(VELMORA_STANDIN_EXECUTABLE),
                     {u"--port"_s, u"0"_s, u"--data"_s, QStringLiteral(VELMORA_STANDIN_DATA), u"--state"_s, other,
                      u"--settings"_s, m_folder.filePath(u"services.ini"_s)});
        QVERIFY(second.waitForFinished(60000));
        const QString out = QString::fromUtf8(second.readAll());
        QVERIFY2(out.contains(u"state file %1 is in use by another velmora-standin (process %2)"_s.arg(
                     other, QString::number(m_process.processId()))),
                 qPrintable(out));
        QVERIFY(!out.contains(u"listening on"_s));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(!orderWash().isEmpty());
    }

    // Uploads whose rows are gone (a state restored from an older copy, a change not kept) are
    // never deleted at start: set aside beside their folder, each named on the console.
    void uploadsWithoutARowAreSetAside()
    {
        const QString image =
            QUrl(client.uploadPhoto(Qt::darkMagenta).value(u"data"_s).toObject().value(u"imagePath"_s).toString())
                .path();
        QVERIFY(!image.isEmpty());
        kill();
        const QString files = stateFile() + u".files"_s;
        QVERIFY(writeFile(files + u"/.upload-Ab12Cd"_s, "half a photo"));
        QMap<QString, QByteArray> before;
        for (const QString &name : QDir(files).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(QDir(files).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            before.insert(name, file.readAll());
        }
        QVERIFY(before.size() >= 3);
        {
            const QString name = u"restart-raw"_s;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
                db.setDatabaseName(stateFile());
                QVERIFY(db.open());
                QSqlQuery forget(db);
                QVERIFY(forget.exec(u"DELETE FROM images"_s));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        start();
        const QString aside = files + u"-unkept"_s;
        for (auto file = before.cbegin(); file != before.cend(); ++file) {
            const QString movedTo = QDir(aside).filePath(file.key());
            QVERIFY2(m_startOutput.contains(u"%1 has no record in the state file: moved to %2"_s.arg(
                         QDir(files).filePath(file.key()), movedTo)),
                     qPrintable(m_startOutput));
            QFile moved(movedTo);
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QVERIFY(moved.readAll() == file.value());
        }
        QVERIFY(QDir(files).isEmpty(QDir::Files | QDir::Hidden));
        QCOMPARE(client.status(m_baseUrl + image), 404);
    }

    // A second stand-in on the file through a bind mount (as into a container), where it has
    // another name and no link leads back, is refused all the same: the file itself is held.
    void aSecondStandinThroughABindMountRefuses()
    {
        QTemporaryDir elsewhere;
        const QString mounted = elsewhere.filePath(u"mounted.db"_s);
        QVERIFY(writeFile(mounted, {}));
        const auto inPrivateNamespace = [&](const QString &program, const QStringList &programArguments) {
            auto *process = new QProcess(this);
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->start(u"unshare"_s,
                           QStringList{u"--mount"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                                       u"mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\""_s, u"sh"_s, stateFile(),
                                       mounted, program}
                               + programArguments);
            return process;
        };
        std::unique_ptr<QProcess> probe(inPrivateNamespace(u"true"_s, {}));
        if (!probe->waitForFinished(60000) || probe->exitStatus() != QProcess::NormalExit || probe->exitCode() != 0) {
            QSKIP(qPrintable(u"mount namespaces or bind mounts are not allowed here (unshare --mount, mount --bind): "_s
                             + QString::fromLocal8Bit(probe->readAll()).trimmed()));
        }
        std::unique_ptr<QProcess> second(
            inPrivateNamespace(QStringLiteral(VELMORA_STANDIN_EXECUTABLE), arguments(mounted)));
        QVERIFY(second->waitForFinished(60000));
        const QString out = QString::fromUtf8(second->readAll());
        QVERIFY2(out.contains(u"state file %1 is in use by another velmora-standin"_s.arg(mounted)), qPrintable(out));
        QVERIFY(!out.contains(u"listening on"_s));
        QCOMPARE(second->exitCode(), 1);
        // Nothing of it is left beside the name it had, and the first goes on.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"mounted.db"_s});
        QVERIFY(!orderWash().isEmpty());
    }

    // SIGTERM stops it cleanly: what it kept is then in the main file alone (a copy of it without
    // its journal, as a backup takes), and no lock is left.
    void aStopKeepsItAllInTheMainFile()
    {
        const QString wash = orderWash();
        QVERIFY(!wash.isEmpty());
        const QString image =
            QUrl(client.uploadPhoto(Qt::darkYellow).value(u"data"_s).toObject().value(u"imagePath"_s).toString())
                .path();
        QVERIFY(!image.isEmpty());
        m_process.terminate();
        QVERIFY(m_process.waitForFinished(60000));
        QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process.exitCode(), 0);
        QVERIFY(!QFile::exists(stateFile() + u".lock"_s));
        QVERIFY(QFileInfo(stateFile() + u"-wal"_s).size() == 0);
        QTemporaryDir backup;
        const QString copy = backup.filePath(u"backup.db"_s);
        QVERIFY(QFile::copy(stateFile(), copy));
        const QString name = u"restart-backup"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(copy);
            QVERIFY(db.open());
            QSqlQuery order(db);
            QVERIFY(order.exec(u"SELECT count(*) FROM records WHERE id = '%1'"_s.arg(wash)));
            QVERIFY(order.next());
            QCOMPARE(order.value(0).toInt(), 1);
            QSqlQuery upload(db);
            QVERIFY(upload.exec(u"SELECT count(*) FROM images WHERE name = '%1'"_s.arg(image.mid(8))));
            QVERIFY(upload.next());
            QCOMPARE(upload.value(0).toInt(), 1);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        start();
        QVERIFY(washState(wash).has_value());
    }

    void favouritesSurvive()
    {
        QCOMPARE(client.post(u"collectCar"_s, {{u"mobileNo"_s, member}, {u"id"_s, u"1"_s}}).value(u"status"_s), u"0"_s);
        restart();
        const QJsonArray cars =
            client.list(u"collectCarList"_s, {{u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
        QCOMPARE(cars.size(), 1);
        QCOMPARE(cars.first().toObject().value(u"carid"_s).toString(), u"1"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(StandinRestartTest)
#include "tst_standin_restart.moc"
