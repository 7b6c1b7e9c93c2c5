#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SamplePhotos.h"
#include "tests/support/StandinClient.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString member = u"13912340002"_s;

QByteArray bodyOf(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(30000))
        qWarning("no answer from the stand-in");
    reply->deleteLater();
    return reply->readAll();
}

} // namespace

// A request the stand-in answers as a failure keeps nothing, neither in the state nor as a
// file or a console line; uploads are decoded and stored off the thread that answers.
class KeptRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StandinServer> m_server;
    StandinClient client{[this] { return m_server->baseUrl(); }};
    QNetworkAccessManager network;

    QString stateFile() const { return m_folder->filePath(u"standin.db"_s); }
    QStringList storedFiles() const
    {
        return QDir(stateFile() + u".files"_s).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // (Re)starts the stand-in on its state file, or in memory.
    bool open(bool inMemory = false)
    {
        m_server.reset();
        m_server =
            std::make_unique<StandinServer>(QStringLiteral(VELMORA_STANDIN_DATA), inMemory ? QString() : stateFile());
        return m_server->isStateOpen() && m_server->start() != 0;
    }

    QJsonObject upload(const QByteArray &jpeg)
    {
        return QJsonDocument::fromJson(bodyOf(StandinClient::postUpload(network, m_server->baseUrl(), jpeg))).object();
    }

    QByteArray get(const QString &url) { return bodyOf(network.get(QNetworkRequest(QUrl(url)))); }

    qint64 keptImages()
    {
        QSqlQuery count = m_server->state().store().select(u"SELECT count(*) FROM images"_s);
        return count.next() ? count.value(0).toLongLong() : -1;
    }

    // The photo and its thumbnail of a successful upload, as the app fetches them.
    void checkServedWhole(const QJsonObject &reply, const QByteArray &jpeg, const QSize &thumbnail)
    {
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QJsonObject data = reply.value(u"data"_s).toObject();
        QCOMPARE(get(data.value(u"imagePath"_s).toString()), jpeg);
        QCOMPARE(QImage::fromData(get(data.value(u"breviaryImagePath"_s).toString())).size(), thumbnail);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup() { m_server.reset(); }

    // The disk takes the thumbnail but not the photo: the upload is refused and leaves neither
    // a file nor a row; once there is room, the same photo is kept whole.
    void aFailedUploadKeepsNothing()
    {
        QVERIFY(open());
        // Only the upload's own files may meet the limit: the journal starts over, empty.
        QVERIFY(m_server->state().store().select(u"PRAGMA wal_checkpoint(TRUNCATE)"_s).next());
        const QByteArray photo = SamplePhotos::noiseJpeg(QSize(800, 600), 90, false);
        constexpr rlim_t room = 256 * 1024;
        QVERIFY(photo.size() > qsizetype(room));
        const qint64 imagesBefore = keptImages();
        QJsonObject refused;
        {
            const FileSizeLimit full(room);
            QVERIFY(full.isSet());
            refused = upload(photo);
        }
        QCOMPARE(refused.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(refused.value(u"info"_s).toString(), u"图片保存失败"_s);
        QCOMPARE(storedFiles(), QStringList());
        QCOMPARE(keptImages(), imagesBefore);
        QVERIFY(m_server->state().records().rows(u"upload"_s).isEmpty());

        checkServedWhole(upload(photo), photo, QSize(200, 150));
        QCOMPARE(storedFiles().size(), 2);
        QVERIFY(open());
        checkServedWhole(upload(photo), photo, QSize(200, 150));
    }

    // A kept file that is not whole (as a disk that filled up left one before) is written again
    // by the next upload of its photo, rather than served empty for good.
    void anEmptyKeptFileIsWrittenAgain()
    {
        QVERIFY(open());
        const QByteArray photo = SamplePhotos::noiseJpeg(QSize(320, 240), 90, false);
        QCOMPARE(upload(photo).value(u"status"_s).toString(), u"0"_s);
        m_server.reset();
        const QDir files(stateFile() + u".files"_s);
        const QStringList kept = files.entryList(QDir::Files, QDir::Size | QDir::Reversed); // the thumbnail first
        QCOMPARE(kept.size(), 2);
        QFile thumbnail(files.filePath(kept.first()));
        QVERIFY(thumbnail.open(QIODevice::WriteOnly | QIODevice::Truncate));
        thumbnail.close();

        QVERIFY(open());
        checkServedWhole(upload(photo), photo, QSize(200, 150));
    }

    // A photo cut short is refused as not a whole picture, though a decoder would show one.
    void aTruncatedPhotoIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const QByteArray baseline = SamplePhotos::noiseJpeg(QSize(320, 240), 90, false);
        const QByteArray progressive = SamplePhotos::noiseJpeg(QSize(320, 240), 90, true);
        QTest::newRow("baseline, cut in its scan") << baseline.left(baseline.size() / 2) << false;
        QTest::newRow("progressive, cut in its last scan") << progressive.chopped(100) << false;
        QTest::newRow("progressive, cut between scans")
            << progressive.left(progressive.lastIndexOf("\xff\xda")) << false;
        QTest::newRow("without its end marker") << baseline.chopped(2) << false;
        QTest::newRow("progressive, whole") << progressive << true;
        QTest::newRow("with bytes after its end") << baseline + "trailer"_ba << true;
    }

    void aTruncatedPhotoIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QVERIFY(open(true));
        const QJsonObject reply = upload(bytes);
        QCOMPARE(reply.value(u"status"_s).toString(), whole ? u"0"_s : u"1"_s);
        if (!whole) {
            QCOMPARE(reply.value(u"info"_s).toString(), u"图片不完整，请重新上传"_s);
            QCOMPARE(keptImages(), 0);
        }
    }

    // While twenty uploads are being decoded and stored, held there until the test lets them
    // go, another client's request is answered: nothing of theirs runs on the answering thread.
    void othersAreAnsweredWhileUploadsAreDecoded()
    {
        QVERIFY(open(true));
        constexpr int uploads = 20;
        m_server->holdWork();
        const auto release = qScopeGuard([this] { m_server->releaseWork(); });
        // A client each: one would send no more than six at a time.
        std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
        QList<QNetworkReply *> replies;
        QList<QByteArray> photos;
        for (int i = 0; i < uploads; ++i) {
            clients.push_back(std::make_unique<QNetworkAccessManager>());
            photos.append(SamplePhotos::noiseJpeg(QSize(640, 480), 90, true));
            replies.append(StandinClient::postUpload(*clients.back(), m_server->baseUrl(), photos.last()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->pendingWork(), uploads, 60000);

        const QJsonObject info = client.post(u"memberInfo"_s, {{u"mobileNo"_s, member}});
        QCOMPARE(info.value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(m_server->pendingWork(), uploads);
        for (QNetworkReply *reply : std::as_const(replies))
            QVERIFY(!reply->isFinished());

        m_server->releaseWork();
        for (int i = 0; i < uploads; ++i) {
            const QJsonObject reply = QJsonDocument::fromJson(bodyOf(replies.at(i))).object();
            QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
            QCOMPARE(get(reply.value(u"data"_s).toObject().value(u"imagePath"_s).toString()), photos.at(i));
        }
        QCOMPARE(m_server->pendingWork(), 0);
    }

    // Another program holds the state file's write lock: the code sent is not kept, so none is
    // shown on the console; once the file takes it, the code shown logs the member in.
    void aLoginCodeIsShownOnlyWhenKept()
    {
        QVERIFY(open());
        QSignalSpy said(m_server.get(), &StandinServer::said);
        const auto codeLines = [&said] {
            QStringList lines;
            for (const QList<QVariant> &line : std::as_const(said)) {
                if (line.first().toString().startsWith(u"验证码"_s))
                    lines.append(line.first().toString());
            }
            return lines;
        };
        {
            const QString name = u"other-program"_s;
            const auto removeConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            other.setDatabaseName(stateFile());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(u"BEGIN IMMEDIATE"_s));
            const QJsonObject refused = client.post(u"sendRegCode"_s, {{u"mobileNo"_s, member}});
            QCOMPARE(refused.value(u"info"_s).toString(), u"服务器繁忙，请稍后再试"_s);
            QCOMPARE(codeLines(), QStringList());
            QVERIFY(QSqlQuery(other).exec(u"ROLLBACK"_s));
            other.close();
        }
        QCOMPARE(client.post(u"sendRegCode"_s, {{u"mobileNo"_s, member}}).value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(codeLines().size(), 1);
        const QString code = codeLines().first().section(u": "_s, 1);
        QCOMPARE(client.post(u"login"_s, {{u"mobileNo"_s, member}, {u"pw"_s, code}}).value(u"status"_s).toString(),
                 u"0"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(KeptRequestsTest)
#include "tst_kept_requests.moc"
