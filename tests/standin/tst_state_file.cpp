#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinClient.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString member = u"13912340001"_s;
const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString weChatPath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString busy = u"服务器繁忙，请稍后再试"_s;

// A connection of the test's own to a state file, as another program would open it.
class RawFile
{
public:
    explicit RawFile(const QString &file)
        : m_name(u"raw-%1"_s.arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(file);
        db.open();
    }
    ~RawFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql);
    }
    // The first column of every row; empty when it fails.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        QStringList rows;
        if (query.exec()) {
            while (query.next())
                rows.append(query.value(0).toString());
        }
        return rows;
    }

private:
    QString m_name;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a refused start must leave as it found it: the file's bytes and mode, its journal,
// and no index of SQLite's beside it.
struct Leftovers
{
    QByteArray bytes;
    QFileDevice::Permissions mode;
    bool hasJournal = false;
    QByteArray journal;
    bool hasIndex = false;

    explicit Leftovers(const QString &file)
        : bytes(contents(file))
        , mode(QFile::permissions(file))
        , hasJournal(QFile::exists(file + u"-wal"_s))
        , journal(contents(file + u"-wal"_s))
        , hasIndex(QFile::exists(file + u"-shm"_s))
    {
    }
};

// Every file of the state, beside it too, with its bytes: what a refused start leaves as it was.
QMap<QString, QByteArray> everyFile(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(file, contents(file));
    }
    return files;
}

// The state file's main file alone, copied as a backup would be, without its journal.
QString copyOfTheMainFile(const QString &file, const QTemporaryDir &into)
{
    const QString copy = into.filePath(u"backup.db"_s);
    QFile::remove(copy);
    return QFile::copy(file, copy) ? copy : QString();
}

enum class Change { Booking, Upload, AlipayNotice, WeChatNotice };

} // namespace

Q_DECLARE_METATYPE(Change)

// The stand-in with a state file, in this process: it answers success only for what it kept,
// and takes no file but its own.
class StateFileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StandinServer> m_server;
    StandinClient client{[this] { return m_server->baseUrl(); }};

    QString stateFile() const { return m_folder->filePath(u"standin.db"_s); }
    QString filesFolder() const { return stateFile() + u".files"_s; }

    // (Re)starts the stand-in on the state file, as a restart of the process would.
    bool open()
    {
        m_server.reset();
        m_server = std::make_unique<StandinServer>(QStringLiteral(VELMORA_STANDIN_DATA), stateFile());
        if (!m_server->isStateOpen())
            return false;
        const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
        m_server->setPaymentNoticeKeys({keys.alipayPublicPem, keys.weChatApiKey});
        return m_server->start() != 0;
    }

    QString book(const QString &carId = u"4"_s)
    {
        const QJsonObject reply = client.post(u"lineBookingBuyCar"_s,
                                              {{u"carId"_s, carId},
                                               {u"name"_s, u"王小明"_s},
                                               {u"sex"_s, 0},
                                               {u"phoneNo"_s, u"13912345678"_s},
                                               {u"mobileNo"_s, member},
                                               {u"payMentState"_s, 0}});
        return reply.value(u"status"_s) == u"0"_s ? reply.value(u"data"_s).toObject().value(u"orderId"_s).toString()
                                                  : reply.value(u"info"_s).toString();
    }

    QStringList bookings()
    {
        QStringList ids;
        const QJsonArray orders =
            client.list(u"appointmentOrderList"_s, {{u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 100}});
        for (const QJsonValue &order : orders)
            ids.append(order.toObject().value(u"id"_s).toString());
        return ids;
    }

    QString orderWash()
    {
        const QJsonArray beans{QJsonObject{{u"washOrderContentId"_s, u"WS01"_s}, {u"washOrderContentNum"_s, 1}}};
        return client
            .post(u"createWashCarOrder"_s,
                  {{u"mobileNo"_s, member},
                   {u"carStoreId"_s, u"101"_s},
                   {u"washOrderContentBeans"_s, beans},
                   {u"goldNum"_s, 0}})
            .value(u"data"_s)
            .toObject()
            .value(u"washCarOrderId"_s)
            .toString();
    }

    // The answer to the last notice sent.
    QByteArray m_noticeAnswer;

    QByteArray payWash(const QString &orderId)
    {
        return m_noticeAnswer =
                   client.postForm(alipayPath,
                                   PaymentTestSettings::signedAlipayNotice({{u"out_trade_no"_s, orderId},
                                                                            {u"total_fee"_s, u"25.00"_s},
                                                                            {u"trade_status"_s, u"TRADE_SUCCESS"_s}}));
    }

    // What a user and the stand-in's folder show of the change's area.
    QString seen(Change change, const QString &washOrder)
    {
        switch (change) {
        case Change::Booking:
            return bookings().join(u',');
        case Change::Upload:
            return QDir(filesFolder()).entryList(QDir::Files | QDir::Hidden).join(u',');
        case Change::AlipayNotice:
        case Change::WeChatNotice: {
            QString state;
            const QJsonArray washes =
                client.list(u"washOrderList"_s, {{u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
            for (const QJsonValue &wash : washes) {
                if (wash.toObject().value(u"id"_s).toString() == washOrder)
                    state = QString::number(wash.toObject().value(u"washOrderType"_s).toInt());
            }
            const QJsonObject info = client.post(u"memberInfo"_s, {{u"mobileNo"_s, member}});
            return state + u" coins "_s + QString::number(info.value(u"data"_s).toObject().value(u"goldNum"_s).toInt());
        }
        }
        return {};
    }

    // The change as the app (or the payment service) asks for it; true when answered success.
    bool make(Change change, const QString &washOrder, int round)
    {
        switch (change) {
        case Change::Booking:
            return book().startsWith(u"YY"_s);
        case Change::Upload: {
            const QJsonObject reply = client.uploadPhoto(round == 0 ? Qt::darkRed : Qt::darkGreen);
            return reply.value(u"status"_s) == u"0"_s;
        }
        case Change::AlipayNotice:
            return payWash(washOrder) == "success";
        case Change::WeChatNotice:
            m_noticeAnswer = client.postForm(
                weChatPath,
                PaymentTestSettings::signedWeChatNotice({{u"return_code"_s, u"SUCCESS"_s},
                                                         {u"result_code"_s, u"SUCCESS"_s},
                                                         {u"nonce_str"_s, u"5K8264ILTKCH16CQ2502SI8ZNMTM67VS"_s},
                                                         {u"prepay_id"_s, u"wx-"_s + washOrder}}));
            return m_noticeAnswer == "SUCCESS";
        }
        return false;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup() { m_server.reset(); }

    // Another program holds the file's write lock: what the request changed cannot be kept,
    // so it is undone, in the file and in memory, and answered as a failure; the payment
    // service hears its failure word and sends its notice again.
    void unkeptChangeIsUndoneAndRefused_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QByteArray>("noticeFailure");
        QTest::newRow("booking") << Change::Booking << QByteArray();
        QTest::newRow("upload") << Change::Upload << QByteArray();
        QTest::newRow("Alipay notice") << Change::AlipayNotice << "fail"_ba;
        QTest::newRow("WeChat notice") << Change::WeChatNotice << "FAIL"_ba;
    }

    void unkeptChangeIsUndoneAndRefused()
    {
        QFETCH(Change, change);
        QFETCH(QByteArray, noticeFailure);
        QVERIFY(open());
        const QString wash = noticeFailure.isEmpty() ? QString() : orderWash();
        if (change == Change::WeChatNotice)
            m_server->state().payableOrders().addPrepayId(u"wx-"_s + wash, wash);
        const QString before = seen(change, wash);
        {
            RawFile other(stateFile());
            QVERIFY(other.exec(u"BEGIN IMMEDIATE"_s));
            QSignalSpy said(m_server.get(), &StandinServer::said);
            QVERIFY(!make(change, wash, 0));
            if (!noticeFailure.isEmpty())
                QCOMPARE(m_noticeAnswer, noticeFailure);
            QCOMPARE(seen(change, wash), before);
            QVERIFY(!said.isEmpty());
            QVERIFY(other.exec(u"ROLLBACK"_s));
        }
        // Sent again once the file takes it: kept, and found again after a restart.
        QVERIFY(make(change, wash, 0));
        const QString after = seen(change, wash);
        QVERIFY(after != before);
        QVERIFY(open());
        QCOMPARE(seen(change, wash), after);
    }

    // A full disk (the file may grow no further): every booking answered success is kept,
    // and the one answered a failure is in neither the file nor the list.
    void aFullFileKeepsWhatItAnswered()
    {
        QVERIFY(open());
        StateStore &store = m_server->state().store();
        QSqlQuery pages = store.select(u"PRAGMA page_count"_s);
        QVERIFY(pages.next());
        QVERIFY(store.run(u"PRAGMA max_page_count = %1"_s.arg(pages.value(0).toLongLong())));
        QStringList kept = bookings();
        QString refusal;
        // Each booking of another car: a second booking of one car is the first one again.
        for (int car = 1; car <= 48 && refusal.isEmpty(); ++car) {
            const QString answer = book(QString::number(car));
            if (answer.startsWith(u"YY"_s))
                kept.prepend(answer); // listed newest first
            else
                refusal = answer;
        }
        QCOMPARE(refusal, busy);
        QCOMPARE(bookings(), kept);
        QVERIFY(open());
        QCOMPARE(bookings(), kept);
        // The last car was refused or never tried: booking it is a new booking, kept now.
        const QString fresh = book(u"48"_s);
        QVERIFY(fresh.startsWith(u"YY"_s));
        QCOMPARE(bookings().value(0), fresh);
    }

    // A file it cannot take whole as its own is refused with one line naming it, and left as it was.
    void refusesAFileNotItsOwn_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not SQLite") << u"text"_s << u"is not a velmora-standin state file"_s;
        QTest::newRow("another program's") << u"foreign"_s << u"is not a velmora-standin state file"_s;
        QTest::newRow("newer schema") << u"newer"_s << u"is of a newer velmora-standin"_s;
        QTest::newRow("record not JSON") << u"row"_s << u"cannot be read whole"_s;
        QTest::newRow("damaged page") << u"damaged"_s << u"damaged"_s;
        QTest::newRow("a table gone") << u"DROP TABLE meta"_s << u"is damaged: its table meta is missing"_s;
    }

    void refusesAFileNotItsOwn()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, problem);
        if (spoil == u"text"_s) {
            QFile file(stateFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        } else if (spoil == u"foreign"_s) {
            RawFile other(stateFile());
            QVERIFY(other.exec(u"CREATE TABLE notes(body TEXT)"_s));
            QVERIFY(other.exec(u"INSERT INTO notes VALUES('mine')"_s));
        } else {
            QVERIFY(open());
            for (int i = 0; i < 200; ++i)
                QVERIFY(book().startsWith(u"YY"_s));
            m_server.reset();
            if (spoil == u"damaged"_s) {
                // Garbage over a page in the middle of the records.
                QFile file(stateFile());
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.size() > 16 * 4096);
                file.seek(file.size() / 2 / 4096 * 4096);
                file.write(QByteArray(4096, '\x5a'));
            } else {
                RawFile other(stateFile());
                const QString sql = spoil == u"newer"_s ? u"PRAGMA user_version = 99"_s
                    : spoil == u"row"_s
                    ? u"UPDATE records SET row = '{\"id\": ' WHERE rowid = (SELECT max(rowid) FROM records)"_s
                    : spoil;
                QVERIFY(other.exec(sql));
            }
        }
        const QByteArray before = contents(stateFile());
        QVERIFY(!open());
        QVERIFY2(m_server->stateProblem().contains(stateFile()), qPrintable(m_server->stateProblem()));
        QVERIFY2(m_server->stateProblem().contains(problem), qPrintable(m_server->stateProblem()));
        QVERIFY(!m_server->stateProblem().contains(u'\n'));
        m_server.reset();
        QCOMPARE(contents(stateFile()), before);
    }

    // A file it refuses is judged before anything is changed: bytes, mode and journal stay
    // as they were, and the line says why.
    void aRefusedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("problem");
        QTest::newRow("read-only") << u"read-only"_s << u"cannot be written: %1 is read-only (mode 0400)"_s;
        QTest::newRow("damaged, with its journal") << u"damaged"_s << u"%1 is damaged: "_s;
    }

    void aRefusedFileIsLeftAsItWas()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, problem);
        QVERIFY(open());
        for (int i = 0; i < 200; ++i)
            QVERIFY(book().startsWith(u"YY"_s));
        if (spoil == u"read-only"_s) {
            m_server.reset();
            QVERIFY(QFile::setPermissions(stateFile(), QFileDevice::ReadOwner));
        } else {
            // As a killed stand-in leaves it: its last changes only in the journal beside it.
            QVERIFY(m_server->state().store().run(u"PRAGMA wal_checkpoint(TRUNCATE)"_s));
            for (int i = 0; i < 20; ++i)
                QVERIFY(book(QString::number(1 + i)).startsWith(u"YY"_s));
            const QString copy = m_folder->filePath(u"copy.db"_s);
            QVERIFY(QFile::copy(stateFile(), copy));
            QVERIFY(QFile::copy(stateFile() + u"-wal"_s, copy + u"-wal"_s));
            m_server.reset();
            for (const QString &suffix : {u""_s, u"-wal"_s}) {
                QFile::remove(stateFile() + suffix);
                QVERIFY(QFile::rename(copy + suffix, stateFile() + suffix));
            }
            QVERIFY(QFileInfo(stateFile() + u"-wal"_s).size() > 0);
            QFile file(stateFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 16 * 4096);
            // Pages here and there, so that the journal holds a newer copy of none of them all.
            for (const qint64 quarter : {1, 2, 3}) {
                file.seek(file.size() * quarter / 4 / 4096 * 4096);
                file.write(QByteArray(4096, '\x5a'));
            }
        }
        const Leftovers before(stateFile());
        QVERIFY(!open());
        QVERIFY2(m_server->stateProblem().contains(problem.arg(stateFile())), qPrintable(m_server->stateProblem()));
        m_server.reset();
        const Leftovers after(stateFile());
        QVERIFY(after.bytes == before.bytes);
        QCOMPARE(after.mode, before.mode);
        QCOMPARE(after.hasJournal, before.hasJournal);
        QVERIFY(after.journal == before.journal);
        QCOMPARE(after.hasIndex, before.hasIndex);
        QVERIFY(!QFile::exists(stateFile() + u".lock"_s));
    }

    // A lock left behind holds nothing: one of a process that has gone, or one cut short as it
    // was made, is taken over. One written on another host, whose process cannot be seen from
    // here, is named in the refusal with what to do, and left as it is.
    void aLockLeftBehind_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<QString>("problem");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("cut short") << "31"_ba << QString();
        QTest::newRow("of a process gone") << "2147483646\nvelmora-standin\n"_ba + host + '\n' << QString();
        QTest::newRow("before a restart") << "77\nvelmora-standin\n"_ba + host + "\nanother-boot\n" << QString();
        QTest::newRow("of another host") << "4242\nvelmora-standin\nbuild-7.example\nanother-boot\n"_ba
                                         << u"cannot be locked: %1.lock was left by process 4242 on host "
                                            "build-7.example, which this velmora-standin cannot check; if no "
                                            "velmora-standin on build-7.example uses the file, delete %1.lock and "
                                            "start again"_s;
    }

    void aLockLeftBehind()
    {
        QFETCH(QByteArray, lock);
        QFETCH(QString, problem);
        QVERIFY(open());
        const QString mine = book();
        m_server.reset();
        QVERIFY(!QFile::exists(stateFile() + u".lock"_s));
        QVERIFY(writeFile(stateFile() + u".lock"_s, lock));
        if (problem.isEmpty()) {
            QVERIFY2(open(), qPrintable(m_server->stateProblem()));
            QVERIFY(bookings().contains(mine));
            QVERIFY(contents(stateFile() + u".lock"_s)
                        .startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            return;
        }
        const QByteArray before = contents(stateFile());
        QVERIFY(!open());
        QCOMPARE(m_server->stateProblem(), u"state file %1 "_s.arg(stateFile()) + problem.arg(stateFile()));
        m_server.reset();
        QCOMPARE(contents(stateFile() + u".lock"_s), lock);
        QVERIFY(contents(stateFile()) == before);
    }

    // Demo data goes only into a new file; a file kept before files were marked is taken as it is.
    void seedsOnlyANewFile()
    {
        QFile(stateFile()).open(QIODevice::WriteOnly); // empty: new
        QVERIFY(open());
        const QStringList demo = bookings();
        const QString mine = book();
        m_server.reset();
        {
            // As the stand-in left it before it marked its files.
            RawFile other(stateFile());
            QVERIFY(other.exec(u"PRAGMA application_id = 0"_s));
            QVERIFY(other.exec(u"PRAGMA user_version = 0"_s));
            QVERIFY(other.exec(u"DROP TABLE loginLimits"_s));
            for (const QString &later : {u"payOrders"_s, u"payPrepay"_s, u"payments"_s, u"payNotices"_s})
                QVERIFY(other.exec(u"DROP TABLE "_s + later));
        }
        QVERIFY(open());
        QCOMPARE(bookings(), demo + QStringList{mine});
        QSqlQuery id = m_server->state().store().select(u"PRAGMA application_id"_s);
        QVERIFY(id.next());
        QCOMPARE(id.value(0).toInt(), StateStore::applicationId);
    }

    // Its file, journal and uploads are its owner's alone, whatever they were before.
    void makesItsFilesOwnerOnly()
    {
        QVERIFY(open());
        QCOMPARE(client.uploadPhoto().value(u"status"_s), u"0"_s);
        m_server.reset();
        QVERIFY(QFile::setPermissions(stateFile(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther));
        QVERIFY(QFile::setPermissions(filesFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString journal = stateFile() + u"-wal"_s;
        QFile wal(journal);
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.close();
        QVERIFY(QFile::setPermissions(journal,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther));
        QVERIFY(open());
        QCOMPARE(QFile::permissions(stateFile()) & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFile::permissions(filesFolder()) & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(QFile::permissions(journal) & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // One stand-in to a file, whatever name it is given: a second refuses, naming it, until the
    // first lets go. A second hard link would be a second name SQLite keeps a journal by.
    void oneStandinToAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        const QString inUse =
            u"in use by another velmora-standin (process %1)"_s.arg(QCoreApplication::applicationPid());
        QTest::newRow("its own name") << u"standin.db"_s << inUse;
        QTest::newRow("a symbolic link") << u"link.db"_s << inUse;
        QTest::newRow("through a linked folder") << u"folder/standin.db"_s << inUse;
        QTest::newRow("a hard link") << u"hard.db"_s << u"has 2 names (hard links)"_s;
    }

    void oneStandinToAFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QVERIFY(open());
        QVERIFY(QFile::link(stateFile(), m_folder->filePath(u"link.db"_s)));
        QVERIFY(QFile::link(m_folder->path(), m_folder->filePath(u"folder"_s)));
        QVERIFY(::link(QFile::encodeName(stateFile()).constData(),
                       QFile::encodeName(m_folder->filePath(u"hard.db"_s)).constData())
                == 0);
        const QString other = m_folder->filePath(name);
        StandinServer second(QStringLiteral(VELMORA_STANDIN_DATA), other);
        QVERIFY(!second.isStateOpen());
        QVERIFY2(second.stateProblem().contains(other), qPrintable(second.stateProblem()));
        QVERIFY2(second.stateProblem().contains(problem), qPrintable(second.stateProblem()));
        QFile::remove(m_folder->filePath(u"hard.db"_s));
        const QString mine = book();
        m_server.reset();
        QVERIFY(open());
        QVERIFY(bookings().contains(mine));
    }

    // A file whose tables SQLite cannot read, with the user's journal or uploads beside it, is
    // no new file: it is refused, and the file, its journal and the uploads stay byte for byte
    // as they were (SQLite's own tidying included: it deletes a journal beside an empty file).
    void aStateSQLiteCannotReadIsRefusedAndLeftAsItWas_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("problem");
        QTest::newRow("whole: taken") << QString() << QString();
        QTest::newRow("a byte of the journal's header flipped") << u"flip"_s << u"its journal %1-wal"_s;
        QTest::newRow("the journal cut to 20 bytes") << u"20"_s << u"its journal %1-wal (20 bytes) is damaged"_s;
        QTest::newRow("the journal cut to 100 bytes")
            << u"100"_s << u"has none of velmora-standin's tables, yet beside it are its journal %1-wal (100 bytes)"_s;
        QTest::newRow("the journal cut to nothing, uploads beside")
            << u"0"_s << u"has none of velmora-standin's tables, yet beside it are uploads in %1.files"_s;
        QTest::newRow("the main file cut to nothing")
            << u"main"_s << u"has none of velmora-standin's tables, yet beside it are its journal %1-wal"_s;
    }

    void aStateSQLiteCannotReadIsRefusedAndLeftAsItWas()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, problem);
        // As a stand-in that never folded its journal in left a day's work when it was killed:
        // a main file without tables, everything in the journal, and the uploads beside it.
        QVERIFY(open());
        const QString mine = book();
        const QString photo = client.uploadPhoto().value(u"data"_s).toObject().value(u"imagePath"_s).toString();
        QVERIFY(!photo.isEmpty());
        m_server.reset();
        const QString kept = m_folder->filePath(u"kept.db"_s);
        QVERIFY(QFile::rename(stateFile(), kept));
        {
            RawFile journal(stateFile());
            QVERIFY(journal.exec(u"PRAGMA journal_mode=WAL"_s));
            QVERIFY(journal.exec(u"PRAGMA wal_autocheckpoint=0"_s));
            QVERIFY(!journal.column(u"SELECT 1 FROM pragma_database_list"_s).isEmpty());
            QVERIFY(journal.exec(u"ATTACH DATABASE '%1' AS kept"_s.arg(kept)));
            const QStringList schema = journal.column(u"SELECT sql FROM kept.sqlite_master WHERE sql NOT NULL"_s);
            QVERIFY(!schema.isEmpty());
            for (const QString &statement : schema)
                QVERIFY(journal.exec(statement));
            for (const QString &table : journal.column(u"SELECT name FROM kept.sqlite_master WHERE type = 'table'"_s))
                QVERIFY(journal.exec(u"INSERT INTO main.%1 SELECT * FROM kept.%1"_s.arg(table)));
            QVERIFY(journal.exec(u"PRAGMA application_id = %1"_s.arg(StateStore::applicationId)));
            QVERIFY(journal.exec(u"PRAGMA user_version = %1"_s.arg(StateStore::schemaVersion())));
            QVERIFY(journal.exec(u"DETACH DATABASE kept"_s));
            // Copied while it is open: closing it would fold the journal in.
            for (const QString &suffix : {u""_s, u"-wal"_s})
                QVERIFY(QFile::copy(stateFile() + suffix, m_folder->filePath(u"killed.db"_s + suffix)));
        }
        QVERIFY(QFile::remove(kept));
        for (const QString &suffix : {u""_s, u"-wal"_s}) {
            QFile::remove(stateFile() + suffix);
            QVERIFY(QFile::rename(m_folder->filePath(u"killed.db"_s + suffix), stateFile() + suffix));
        }
        QVERIFY(QFileInfo(stateFile() + u"-wal"_s).size() > 4 * QFileInfo(stateFile()).size());
        QVERIFY(!QDir(filesFolder()).isEmpty());

        const QString wal = stateFile() + u"-wal"_s;
        if (spoil == u"flip"_s) {
            QByteArray journal = contents(wal);
            journal[13] = char(journal.at(13) ^ 0x10);
            QVERIFY(writeFile(wal, journal));
        } else if (spoil == u"main"_s) {
            QVERIFY(QFile::resize(stateFile(), 0));
        } else if (!spoil.isEmpty()) {
            QVERIFY(QFile::resize(wal, spoil.toInt()));
        }
        if (problem.isEmpty()) {
            QVERIFY2(open(), qPrintable(m_server->stateProblem()));
            QVERIFY(bookings().contains(mine));
            QCOMPARE(client.status(m_server->url(QUrl(photo).path())), 200);
            return;
        }
        const QMap<QString, QByteArray> before = everyFile(m_folder->path());
        QVERIFY(!open());
        const QString said = m_server->stateProblem();
        QVERIFY2(said.startsWith(u"state file %1 "_s.arg(stateFile())), qPrintable(said));
        QVERIFY2(said.contains(problem.arg(stateFile())), qPrintable(said));
        QVERIFY(!said.contains(u'\n'));
        m_server.reset();
        QVERIFY(everyFile(m_folder->path()) == before);
    }

    // What was kept reaches the main file a moment after it was answered: a copy of the file
    // alone, without its journal, holds it.
    void theMainFileAloneHoldsWhatWasKept()
    {
        QVERIFY(open());
        const QString mine = book();
        QVERIFY(mine.startsWith(u"YY"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(stateFile() + u"-wal"_s).size(), 0, 30000);
        QTemporaryDir backup;
        const QString copy = copyOfTheMainFile(stateFile(), backup);
        QVERIFY(!copy.isEmpty());
        RawFile alone(copy);
        QCOMPARE(alone.column(u"SELECT id FROM records WHERE id = ?"_s, {mine}), QStringList{mine});
    }

    // A clean stop takes no new connection but answers what is under way (an upload being
    // decoded), and only then says it stopped, with what it kept in the main file.
    void aStopAnswersWhatIsUnderWay()
    {
        QVERIFY(open());
        m_server->holdWork();
        QNetworkAccessManager network;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG"));
        std::unique_ptr<QNetworkReply> upload(StandinClient::postUpload(network, m_server->baseUrl(), jpeg));
        QTRY_COMPARE(m_server->pendingWork(), 1);
        QSignalSpy stopped(m_server.get(), &StandinServer::stopped);
        m_server->stop();
        QVERIFY(stopped.isEmpty());
        // A new client is not taken any more.
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(!late.waitForConnected(30000));
        m_server->releaseWork();
        QVERIFY(stopped.wait(30000));
        if (!upload->isFinished()) {
            QSignalSpy finished(upload.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(30000));
        }
        QCOMPARE(upload->error(), QNetworkReply::NoError);
        const QJsonObject reply = QJsonDocument::fromJson(upload->readAll()).object();
        QCOMPARE(reply.value(u"status"_s), u"0"_s);
        const QString name = QUrl(reply.value(u"data"_s).toObject().value(u"imagePath"_s).toString()).path().mid(8);
        QTemporaryDir backup;
        RawFile alone(copyOfTheMainFile(stateFile(), backup));
        QCOMPARE(alone.column(u"SELECT name FROM images WHERE name = ?"_s, {name}), QStringList{name});
    }
};

VELMORA_LOGIC_TEST_MAIN(StateFileTest)
#include "tst_state_file.moc"
