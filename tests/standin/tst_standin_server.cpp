#include "standin/StandinServer.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// A plain copy of a finished reply, so the QNetworkReply itself can be deleted as soon as it has
// been read.
struct Answer
{
    // Stays 0 when the reply carries no HTTP status, for example after a timeout, because an
    // invalid QVariant converts to 0.
    int httpStatus = 0;
    QByteArray contentType;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so value() lookups return empty
    // strings and comparisons fail cleanly instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

class StandinServerTest : public QObject
{
    Q_OBJECT

private:
    // The fixture's own members (baseUrl, reset, server) are called with '.', while '->' reaches
    // the running server's methods such as port, setReply and requests.
    StandinFixture standin;
    QNetworkAccessManager network;

    // The URL is the base URL plus path, so path must begin with '/'. The JSON content type is set
    // on GETs too. For example, fetch("/elsewhere", {}, false) sends a GET with no body.
    Answer fetch(const QString &path, const QByteArray &body = {}, bool post = true)
    {
        QNetworkRequest request(QUrl(standin.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        return finish(post ? network.post(request, body) : network.get(request));
    }

    // Takes the base URL as an argument so it can target a second server, not only the fixture's.
    Answer upload(const QString &baseUrl, const QByteArray &jpeg)
    {
        return finish(StandinClient::postUpload(network, baseUrl, jpeg));
    }

    // A photo of about 1 MB: noise does not compress.
    static QByteArray largeJpeg()
    {
        // 720 x 720 random pixels saved at quality 100 barely compress, which is what lets
        // aBareServerHoldsNoBodies require more than 900 KiB per photo.
        QImage image(720, 720, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            // Format_RGB32 stores 4 bytes per pixel, so each scanline holds exactly width quint32
            // values to fill with random bits.
            QRandomGenerator::global()->fillRange(line, image.width());
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 100);
        return bytes;
    }

    Answer finish(QNetworkReply *reply)
    {
        // wait() runs the event loop for up to 5 s. On a timeout this only warns, and the Answer
        // is built from whatever the unfinished reply holds.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!finished.wait(5000))
            qWarning("no answer from the stand-in");
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
        // The reply belongs to the manager; deleteLater frees it once control returns to the event
        // loop, after its data has been copied.
        reply->deleteLater();
        return answer;
    }

private slots:
    void init() { standin.reset(); }

    void listensOnLoopbackOnly()
    {
        QVERIFY(standin->port() != 0);
        QCOMPARE(standin.baseUrl(), u"http://127.0.0.1:%1"_s.arg(standin->port()));
        QCOMPARE(qgetenv("VELMORA_SERVER"), standin.baseUrl().toUtf8());
    }

    void unknownEndpointIsAJsonFailure()
    {
        // An unregistered endpoint name still gets HTTP 200. The failure is reported in the body
        // as status "1" with a fixed info text.
        const Answer answer = fetch(u"/Tarvoni/rs/client/noSuchThing"_s, "{}");
        QCOMPARE(answer.httpStatus, 200);
        QCOMPARE(answer.contentType, "application/json"_ba);
        QCOMPARE(answer.json().value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(answer.json().value(u"info"_s).toString(), u"未知接口"_s);
    }

    void pathOutsideTheServerIsNotFound()
    {
        // Paths outside the client prefix, and images never added, get a real HTTP 404, unlike
        // unknown endpoints.
        QCOMPARE(fetch(u"/elsewhere"_s, {}, false).httpStatus, 404);
        QCOMPARE(fetch(u"/images/missing.png"_s, {}, false).httpStatus, 404);
    }

    void setReplyWinsUntilReset()
    {
        // The override is keyed by the short endpoint name and applies even though no endpoint of
        // that name exists. raw() sets any body, content type and status. The repeated fetch shows
        // the override is not used up after one answer.
        standin->setReply(u"noSuchThing"_s, StandinReply::raw("oops", "text/plain", 503));
        Answer answer = fetch(u"/Tarvoni/rs/client/noSuchThing"_s, "{}");
        QCOMPARE(answer.httpStatus, 503);
        QCOMPARE(answer.body, "oops"_ba);
        QCOMPARE(fetch(u"/Tarvoni/rs/client/noSuchThing"_s, "{}").httpStatus, 503);

        standin.reset();
        answer = fetch(u"/Tarvoni/rs/client/noSuchThing"_s, "{}");
        QCOMPARE(answer.httpStatus, 200);
        QCOMPARE(answer.json().value(u"info"_s).toString(), u"未知接口"_s);
    }

    void handlersAnswerTheirPath()
    {
        // The handler reads field "n". The JSON number 7 comes back as the string "7", and
        // success() wraps the data under status "0".
        standin->addEndpoint(u"echo"_s, [](const StandinRequest &request) {
            return StandinReply::success(QJsonObject{{u"got"_s, request.text(u"n"_s)}});
        });
        const Answer answer = fetch(u"/Tarvoni/rs/client/echo"_s, R"({"n": 7})");
        QCOMPARE(answer.json().value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(answer.json().value(u"data"_s).toObject().value(u"got"_s).toString(), u"7"_s);
        // reset() registers the shipped endpoints afresh and nothing else.
        standin.reset();
        QCOMPARE(fetch(u"/Tarvoni/rs/client/echo"_s, "{}").json().value(u"info"_s).toString(), u"未知接口"_s);
    }

    void requestsAreRecordedUntilReset()
    {
        // Two requests are recorded in arrival order. The body that is not JSON is still recorded,
        // with isJsonObject false and its raw bytes kept.
        fetch(u"/Tarvoni/rs/client/login"_s, R"({"mobileNo":"13812345678","pw":""})");
        fetch(u"/Tarvoni/rs/client/login"_s, "not json");
        const QList<StandinRequest> received = standin->requests(u"login"_s);
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.at(0).method, "POST"_ba);
        QCOMPARE(received.at(0).path, u"/Tarvoni/rs/client/login"_s);
        QVERIFY(received.at(0).isJsonObject);
        QCOMPARE(received.at(0).json.value(u"mobileNo"_s).toString(), u"13812345678"_s);
        QCOMPARE(received.at(0).header("content-type"), "application/json"_ba);
        QVERIFY(!received.at(1).isJsonObject);
        QCOMPARE(received.at(1).body, "not json"_ba);
        // requests() accepts the full path as well as the short endpoint name.
        QCOMPARE(standin->requests(u"/Tarvoni/rs/client/login"_s).size(), 2);
        // heldBytes counts at least the recorded bodies, so it shows the memory that recording
        // costs.
        QVERIFY(standin->heldBytes() >= received.at(0).body.size() + received.at(1).body.size());

        standin.reset();
        QVERIFY(standin->requests(u"login"_s).isEmpty());
        // reset clears the recorded requests but leaves recording switched on.
        QVERIFY(standin->isRecording());
    }

    // The contract speaks POST with a JSON object; anything else is refused with a message.
    void businessEndpointsTakeOnlyAJsonObjectByPost_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("info");
        const QString login = u"/Tarvoni/rs/client/login"_s;
        const QString notPost = u"只接受 POST 请求"_s;
        const QString notObject = u"请求格式错误：请求体应为 JSON 对象"_s;
        // GET is refused with 405 even for an unknown endpoint, so the method is checked before
        // the endpoint is looked up.
        QTest::newRow("GET") << login << false << QByteArray() << 405 << notPost;
        QTest::newRow("GET of an unknown endpoint")
            << u"/Tarvoni/rs/client/noSuchThing"_s << false << QByteArray() << 405 << notPost;
        QTest::newRow("GET of the prepay order")
            << u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s << false << QByteArray() << 405 << notPost;
        // Any POST body that is not a JSON object, including an empty one, is answered with HTTP
        // 200 and status "1". The upload endpoint instead requires multipart form data.
        QTest::newRow("JSON array") << login << true << R"([{"mobileNo":"13812345678"}])"_ba << 200 << notObject;
        QTest::newRow("JSON text") << login << true << R"("13812345678")"_ba << 200 << notObject;
        QTest::newRow("not JSON") << login << true << "mobileNo=13812345678"_ba << 200 << notObject;
        QTest::newRow("empty") << login << true << QByteArray() << 200 << notObject;
        QTest::newRow("JSON to the upload") << u"/Tarvoni/rs/client/uploadImage"_s << true << "{}"_ba << 200
                                            << u"请求格式错误：请求体应为 multipart/form-data"_s;
    }

    void businessEndpointsTakeOnlyAJsonObjectByPost()
    {
        QFETCH(QString, path);
        QFETCH(bool, post);
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(QString, info);
        // The spy is attached before the request, so any said signal emitted while it is handled
        // is counted.
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const Answer answer = fetch(path, body, post);
        QCOMPARE(answer.httpStatus, httpStatus);
        QCOMPARE(answer.contentType, "application/json"_ba);
        QCOMPARE(answer.json().value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(answer.json().value(u"info"_s).toString(), info);
        // Refused before the handler: no login code was spent or sent.
        QVERIFY(said.isEmpty());
    }

    // A stand-in left running keeps no request it answered, and uploads go to files.
    void aBareServerHoldsNoBodies()
    {
        // A server created directly on the fixture's data directory, without recording. start()
        // returns its port, and 0 means it failed to start.
        StandinServer bare(standin->dataDirectory());
        QVERIFY(!bare.isRecording());
        QVERIFY(bare.start() != 0);
        const qint64 heldAtStart = bare.heldBytes();
        const QByteArray jpeg = largeJpeg();
        QVERIFY(jpeg.size() > 900 * 1024);
        QJsonObject last;
        // Twenty uploads of about 1 MB each: an unchanged heldBytes shows that no upload body
        // stays in memory.
        for (int i = 0; i < 20; ++i) {
            const Answer answer = upload(bare.baseUrl(), jpeg);
            QCOMPARE(answer.json().value(u"status"_s).toString(), u"0"_s);
            last = answer.json().value(u"data"_s).toObject();
        }
        QVERIFY(bare.requests(u"uploadImage"_s).isEmpty());
        QCOMPARE(bare.heldBytes(), heldAtStart);

        // Nothing lost: the last upload is still served whole.
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(last.value(u"imagePath"_s).toString())));
        // imagePath is an absolute URL. Fetching it returns the uploaded bytes unchanged.
        QCOMPARE(finish(reply).body, jpeg);
        bare.reset();
        QCOMPARE(bare.heldBytes(), heldAtStart);
    }

    // An upload is judged by its header before a pixel is decoded: what no photo of the app's
    // can be (it sends at most 4032 pixels on the long side) is refused at once, and only the
    // thumbnail is decoded, at its own size.
    void uploadsAreJudgedByTheirHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QSize>("thumbnail");
        // A solid colour at quality 10 keeps the test files small, while the header still states
        // the real size.
        const auto jpegOf = [](int width, int height) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 10);
            return bytes;
        };
        QFile claims(QStringLiteral(VELMORA_TEST_DATA) + u"/jpeg-baseline-claims-5600x5600.jpg"_s);
        QVERIFY(claims.open(QIODevice::ReadOnly));
        QTest::newRow("1,245 bytes claiming 5600 x 5600") << claims.readAll() << u"图片尺寸过大"_s << QSize();
        QFile progressiveClaims(QStringLiteral(VELMORA_TEST_DATA) + u"/jpeg-progressive-claims-20000x20000.jpg"_s);
        QVERIFY(progressiveClaims.open(QIODevice::ReadOnly));
        QTest::newRow("1,431 progressive bytes claiming 20000 x 20000")
            << progressiveClaims.readAll() << u"图片尺寸过大"_s << QSize();
        // One pixel over the 4032-pixel limit on the long side.
        QTest::newRow("a pixel past the long side") << jpegOf(4033, 16) << u"图片尺寸过大"_s << QSize();
        QTest::newRow("not a JPEG") << "GIF89a...."_ba << u"图片格式不正确"_s << QSize();
        // Thumbnails are scaled to 200 on the long side and never enlarged: 4032x16 becomes 200x1
        // (16*200/4032 is about 0.8), 1600x1200 becomes 200x150, and 120x90 stays as it is.
        QTest::newRow("the long side itself") << jpegOf(4032, 16) << QString() << QSize(200, 1);
        QTest::newRow("a phone photo") << jpegOf(1600, 1200) << QString() << QSize(200, 150);
        QTest::newRow("smaller than a thumbnail") << jpegOf(120, 90) << QString() << QSize(120, 90);
    }

    void uploadsAreJudgedByTheirHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, info);
        QFETCH(QSize, thumbnail);
        const QJsonObject reply = upload(standin.baseUrl(), bytes).json();
        // An empty info means the upload should be accepted. Refused rows only check the failure
        // text.
        if (!info.isEmpty()) {
            QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
            QCOMPARE(reply.value(u"info"_s).toString(), info);
            return;
        }
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QJsonObject data = reply.value(u"data"_s).toObject();
        QNetworkReply *small = network.get(QNetworkRequest(QUrl(data.value(u"breviaryImagePath"_s).toString())));
        QCOMPARE(QImage::fromData(finish(small).body).size(), thumbnail);
        QNetworkReply *whole = network.get(QNetworkRequest(QUrl(data.value(u"imagePath"_s).toString())));
        QCOMPARE(finish(whole).body, bytes);
    }

    void servesTheImagesItNames()
    {
        // addImage returns a path under /images/, and url() puts the base URL in front of it.
        const QString path = standin->addImage(u"dot.png"_s, "PNGBYTES", "image/png");
        QCOMPARE(path, u"/images/dot.png"_s);
        QCOMPARE(standin->url(path), standin.baseUrl() + u"/images/dot.png"_s);
        const Answer answer = fetch(u"/images/dot.png"_s, {}, false);
        QCOMPARE(answer.httpStatus, 200);
        QCOMPARE(answer.contentType, "image/png"_ba);
        QCOMPARE(answer.body, "PNGBYTES"_ba);
    }

    void delayedReplyComesLater()
    {
        // The second argument delays the reply by 100 ms. The 5 s wait in finish stays well above
        // that.
        standin->setReply(u"slow"_s, StandinReply::json({{u"status"_s, u"0"_s}}, 100));
        QElapsedTimer clock;
        clock.start();
        const Answer answer = fetch(u"/Tarvoni/rs/client/slow"_s, "{}");
        QVERIFY(clock.elapsed() >= 100);
        QCOMPARE(answer.json().value(u"status"_s).toString(), u"0"_s);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
VELMORA_TEST_MAIN(StandinServerTest)
#include "tst_standin_server.moc"
