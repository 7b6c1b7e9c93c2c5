/*
 * Exercises RJBaseHttpRequestHelper against the fixture's server for ordinary replies, and against
 * raw QTcpServer scripts for replies no ordinary server would send. Each case gets a fresh helper
 * parented to an owner object made in init and destroyed in cleanup, and an Outcome counts which
 * of the two callbacks ran and keeps what it was given. The cases cover how replies are sorted
 * into success or a failure kind, what a failure logs, how post, get and uploadImage encode their
 * parameters, and that cancelling or destroying the owner silences callbacks. They also cover
 * redirects that are never followed, the reply size bound, and the transfer time-out and deadline.
 */
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// Needed so these types can be columns in the data-driven cases and read back with QFETCH.
Q_DECLARE_METATYPE(HttpError::Kind)
Q_DECLARE_METATYPE(StandinReply)

namespace {

// What came back for one request; every case checks that exactly one callback ran.
struct Outcome
{
    // Counts of each callback; the cases expect their sum to be exactly one per request, so a
    // duplicate callback of either kind shows up as two.
    int successes = 0;
    int failures = 0;
    // Holds the object from the latest success callback; it is left empty if only failures ran.
    QJsonObject reply;
    HttpError error;

    int calls() const { return successes + failures; }
    // The returned callback captures this, so the Outcome must outlive the request or the request
    // must be dropped first; in every case the Outcome is a local that lives through the waits.
    RJBaseHttpRequestHelper::Success onSuccess()
    {
        return [this](const QJsonObject &object) {
            ++successes;
            reply = object;
        };
    }
    RJBaseHttpRequestHelper::Failure onFailure()
    {
        return [this](const HttpError &e) {
            ++failures;
            error = e;
        };
    }
};

QByteArray json(const QJsonObject &object)
{
    // Compact encoding keeps the body byte-for-byte predictable for the raw replies.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// What a hostile server sends after the head of its answer.
enum class Stream { Nothing, Plain, Chunked, Deflated, Trickle };

// A server that answers every request with a script of its own, and records the request lines
// it received.
class HostileServer : public QTcpServer
{
public:
    // Written verbatim before anything else; it may be empty when the stream writes its own head.
    QByteArray head;
    Stream stream = Stream::Nothing;
    // Number of body bytes the Plain, Chunked and Deflated scripts produce.
    qint64 bytes = 0;
    // The first line of each request that reached this server, in arrival order.
    QList<QByteArray> requestLines;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket is a child of the server, so it is destroyed with it; the buffer sits behind
        // a shared_ptr so the lambda's copy keeps it alive.
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            // Read before appending: if the end of the header was already buffered, the script has
            // played, so later bytes such as a POST body are ignored and play runs once per
            // connection.
            const bool answered = received->contains("\r\n\r\n");
            *received += socket->readAll();
            if (answered || !received->contains("\r\n\r\n"))
                return;
            // Everything before the first CRLF, for example "POST /Tarvoni/rs/client/login
            // HTTP/1.1".
            requestLines.append(received->left(received->indexOf("\r\n")));
            play(socket);
        });
    }

private:
    void play(QTcpSocket *socket)
    {
        socket->write(head);
        switch (stream) {
        case Stream::Nothing:
            break;
        case Stream::Plain:
            // No length is declared; that row's head opens a JSON string, so the body is one
            // unterminated string of spaces.
            socket->write(QByteArray(bytes, ' '));
            break;
        case Stream::Chunked:
            // Each chunk is 0x10000 bytes, whose hex size line is "10000", so bytes of 131073 send
            // three chunks; no final zero-size chunk follows, so the reply never completes on its
            // own.
            for (qint64 sent = 0; sent < bytes; sent += 0x10000)
                socket->write("10000\r\n" + QByteArray(0x10000, ' ') + "\r\n");
            break;
        case Stream::Deflated: {
            // A zlib stream that is small on the wire and unpacks to `bytes`.
            const QByteArray packed = qCompress(QByteArray(bytes, ' '), 9).mid(4);
            // The declared length is the packed size, so only unpacking reveals how large the body
            // is.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: deflate\r\n"
                          "Content-Length: "
                          + QByteArray::number(packed.size()) + "\r\n\r\n" + packed);
            break;
        }
        case Stream::Trickle: {
            // The timer is a child of the socket and stops with it; one space every 100 ms keeps
            // the transfer moving without ever completing the declared length.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            timer->start(100);
            break;
        }
        }
    }
};

} // namespace

// Stream is declared inside the anonymous namespace, so it is registered here for its column.
Q_DECLARE_METATYPE(Stream)

class HttpRequestHelperTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    // The helper is a child of this object, so resetting owner destroys it; after that, a case no
    // longer calls through helper.
    std::unique_ptr<QObject> owner;
    RJBaseHttpRequestHelper *helper = nullptr;

private slots:
    void init()
    {
        standin.reset();
        owner = std::make_unique<QObject>();
        helper = new RJBaseHttpRequestHelper(owner.get());
    }

    void cleanup() { owner.reset(); }

    void everyParsedReplyReachesSuccess_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QJsonObject>("body");
        // Status "0", status "1" and no status at all are all expected to reach success, so the
        // helper passes the body on without judging that field.
        const QJsonObject ok{{u"status"_s, u"0"_s}, {u"info"_s, u"成功"_s}, {u"data"_s, QJsonArray{1, 2}}};
        const QJsonObject refused{{u"status"_s, u"1"_s}, {u"info"_s, u"验证码错误"_s}};
        const QJsonObject noStatus{{u"info"_s, u"?"_s}};
        QTest::newRow("status 0") << "application/json"_ba << ok;
        QTest::newRow("status 1") << "application/json"_ba << refused;
        QTest::newRow("no status") << "application/json"_ba << noStatus;
        // A charset parameter and a differently cased type are accepted as JSON as well.
        QTest::newRow("charset parameter") << "application/json; charset=UTF-8"_ba << ok;
        QTest::newRow("text/json") << "text/json"_ba << ok;
        QTest::newRow("text/javascript") << "Text/JavaScript"_ba << ok;
    }

    void everyParsedReplyReachesSuccess()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QJsonObject, body);
        standin->setReply(u"adInfoList"_s, StandinReply::raw(json(body), contentType));
        Outcome outcome;
        helper->post(ServerAddress::client(u"adInfoList"_s), {}, outcome.onSuccess(), outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(outcome.reply, body);
        // A request that has called back no longer counts as pending.
        QCOMPARE(helper->pendingCount(), 0);
    }

    void aFailedRequestLogsOneLineWithoutBodyOrQuery()
    {
        // Static because qInstallMessageHandler takes a plain function pointer, so the lambda can
        // capture nothing and must reach the list this way.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                // Only messages in this logging category are kept, so other output does not change
                // the count.
                if (QByteArrayView(context.category) == "velmora.net")
                    lines.append(message);
            });
        standin->setReply(u"login"_s, StandinReply::raw("busy", "text/plain", 503));
        Outcome outcome;
        helper->post(ServerAddress::client(u"login"_s), {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, u"937215"_s}},
                     outcome.onSuccess(), outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        // The token sits in the URL's query; the 503 reply registered for login answers this GET
        // as well.
        helper->get(ServerAddress::client(u"login"_s) + u"?token=t0ken"_s, {}, outcome.onSuccess(),
                    outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 2);
        // Restored before the checks, so any failure messages they produce go through the usual
        // handler.
        qInstallMessageHandler(previous);
        QCOMPARE(lines.size(), 2);
        // The expected line is the method, the URL without a query, and the HTTP status.
        QCOMPARE(lines.first(), u"POST %1 failed: HTTP status 503"_s.arg(ServerAddress::client(u"login"_s)));
        QVERIFY(lines.last().startsWith(u"GET "_s));
        // Neither the password sent in the POST body nor the token in the GET query may appear in
        // any line.
        for (const QString &line : std::as_const(lines)) {
            QVERIFY(!line.contains(u"937215"_s));
            QVERIFY(!line.contains(u"t0ken"_s));
        }
    }

    void unusableRepliesReachFailure_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<HttpError::Kind>("kind");
        QTest::addColumn<int>("httpStatus");
        const QByteArray ok = json({{u"status"_s, u"0"_s}});
        // A JSON body with a non-JSON content type still fails, so the content type is checked on
        // its own, not inferred from the body.
        QTest::newRow("text/html") << StandinReply::raw(ok, "text/html") << HttpError::Kind::ContentType << 200;
        QTest::newRow("no content type") << StandinReply::raw(ok, {}) << HttpError::Kind::ContentType << 200;
        QTest::newRow("HTTP 500") << StandinReply::raw(ok, "application/json", 500) << HttpError::Kind::HttpStatus
                                  << 500;
        QTest::newRow("HTTP 404") << StandinReply::raw(ok, "application/json", 404) << HttpError::Kind::HttpStatus
                                  << 404;
        // Anything that does not parse to a JSON object is BadReply, including an empty body and a
        // top-level array; the status of 200 is still recorded.
        QTest::newRow("not JSON") << StandinReply::raw("<html>维护中</html>", "application/json")
                                  << HttpError::Kind::BadReply << 200;
        QTest::newRow("empty body") << StandinReply::raw({}, "application/json") << HttpError::Kind::BadReply << 200;
        QTest::newRow("JSON array") << StandinReply::raw("[{\"status\":\"0\"}]", "application/json")
                                    << HttpError::Kind::BadReply << 200;
    }

    void unusableRepliesReachFailure()
    {
        QFETCH(StandinReply, reply);
        QFETCH(HttpError::Kind, kind);
        QFETCH(int, httpStatus);
        standin->setReply(u"login"_s, reply);
        Outcome outcome;
        helper->post(ServerAddress::client(u"login"_s), {}, outcome.onSuccess(), outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.error.kind, kind);
        QCOMPARE(outcome.error.httpStatus, httpStatus);
        // Every kind of failure must come with some description.
        QVERIFY(!outcome.error.description.isEmpty());
    }

    void refusedConnectionReachesFailure()
    {
        // Listening and then closing frees an ephemeral port, so a connection to it is most likely
        // refused, which is reported as a Network failure.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        Outcome outcome;
        helper->post(u"http://127.0.0.1:%1/Tarvoni/rs/client/login"_s.arg(closedPort), {}, outcome.onSuccess(),
                     outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.error.kind, HttpError::Kind::Network);
    }

    void postSendsTheParametersAsJson()
    {
        const QJsonObject params{
            {u"mobileNo"_s, u"13812345678"_s}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}, {u"carId"_s, u""_s}};
        Outcome outcome;
        helper->post(ServerAddress::client(u"carList"_s), params, outcome.onSuccess(), outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        const QList<StandinRequest> received = standin->requests(u"carList"_s);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().method, "POST"_ba);
        QCOMPARE(received.first().contentType, "application/json"_ba);
        QVERIFY(received.first().isJsonObject);
        QCOMPARE(received.first().json, params);
        // Numbers must arrive as JSON numbers, not strings.
        QVERIFY(received.first().json.value(u"pagesize"_s).isDouble());
        // No identity of the app's own: no cookie, no authorisation.
        QVERIFY(received.first().header("Cookie").isEmpty());
        QVERIFY(received.first().header("Authorization").isEmpty());
    }

    void getPutsTheParametersIntoTheQuery()
    {
        standin->setReply(u"/service/getUsedCarPrice"_s, StandinReply::json({{u"status"_s, u"1"_s}}));
        Outcome outcome;
        // The URL already carries a query; the parameters are expected to be added to it, with 2.5
        // written as "2.5".
        helper->get(ServerAddress::usedCarPrice() + u"?token=t"_s, {{u"mile"_s, 2.5}, {u"zone"_s, u"10960"_s}},
                    outcome.onSuccess(), outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.successes, 1);
        const StandinRequest request = standin->requests(u"/service/getUsedCarPrice"_s).value(0);
        QCOMPARE(request.method, "GET"_ba);
        QCOMPARE(request.query.queryItemValue(u"token"_s), u"t"_s);
        QCOMPARE(request.query.queryItemValue(u"mile"_s), u"2.5"_s);
        QCOMPARE(request.query.queryItemValue(u"zone"_s), u"10960"_s);
    }

    void uploadSendsOneJpegPart()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        standin->setReply(u"uploadImage"_s, StandinReply::success());
        Outcome outcome;
        helper->uploadImage(image, ServerAddress::client(u"uploadImage"_s), {}, outcome.onSuccess(),
                            outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.successes, 1);
        const StandinRequest request = standin->requests(u"uploadImage"_s).value(0);
        // One part, named uploadImage, with neither a file name nor its own content type.
        QVERIFY(request.contentType.startsWith("multipart/form-data"));
        QCOMPARE(request.parts.size(), 1);
        const MultipartPart &part = request.parts.first();
        QCOMPARE(part.name, u"uploadImage"_s);
        QVERIFY(!part.hasFileName);
        QVERIFY(part.contentType.isEmpty());
        QVERIFY(part.body.startsWith("\xFF\xD8"));
        QImage decoded;
        QVERIFY(decoded.loadFromData(part.body, "JPEG"));
        QCOMPARE(decoded.size(), image.size());
        // The lowest quality: far smaller than the same image at the default quality.
        QByteArray usual;
        QBuffer buffer(&usual);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        // The uploaded bytes must be fewer than the same image saved at Qt's default JPEG quality.
        QVERIFY(part.body.size() < usual.size());
    }

    void uploadSendsParametersAsFormFields()
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        Outcome outcome;
        helper->uploadImage(image, ServerAddress::client(u"uploadImage"_s),
                            {{u"mobileNo"_s, u"13812345678"_s}, {u"index"_s, 3}}, outcome.onSuccess(),
                            outcome.onFailure());
        QTRY_COMPARE(outcome.calls(), 1);
        const QList<MultipartPart> parts = standin->requests(u"uploadImage"_s).value(0).parts;
        QStringList names;
        for (const MultipartPart &part : parts)
            names << part.name;
        // Two form fields plus the image make three parts, and the image part must appear once;
        // the integer 3 arrives as the text "3".
        QCOMPARE(names.count(u"uploadImage"_s), 1);
        QCOMPARE(parts.size(), 3);
        for (const MultipartPart &part : parts) {
            if (part.name == u"mobileNo"_s)
                QCOMPARE(part.body, "13812345678"_ba);
            if (part.name == u"index"_s)
                QCOMPARE(part.body, "3"_ba);
        }
    }

    void imageThatDoesNotEncodeFailsWithoutSending()
    {
        Outcome outcome;
        helper->uploadImage(QImage(), ServerAddress::client(u"uploadImage"_s), {}, outcome.onSuccess(),
                            outcome.onFailure());
        // Zero straight after the call shows that the failure is not delivered synchronously; it
        // arrives only once events run.
        QCOMPARE(outcome.calls(), 0);
        QTRY_COMPARE(outcome.calls(), 1);
        QCOMPARE(outcome.error.kind, HttpError::Kind::BadRequest);
        QVERIFY(standin->requests(u"uploadImage"_s).isEmpty());
    }

    void goneOwnerGetsNoCallback()
    {
        // The reply is delayed by 150 ms, which leaves time to destroy the owner while the request
        // is in flight.
        standin->setReply(u"carList"_s, StandinReply::json({{u"status"_s, u"0"_s}}, 150));
        Outcome dropped;
        helper->post(ServerAddress::client(u"carList"_s), {}, dropped.onSuccess(), dropped.onFailure());
        // Waiting until the server has the request means the drop below happens mid-flight, not
        // before sending.
        QTRY_COMPARE(standin->requests(u"carList"_s).size(), 1);
        owner.reset();

        // A later request with the same delay comes back after the dropped one would have.
        QObject otherOwner;
        auto *other = new RJBaseHttpRequestHelper(&otherOwner);
        Outcome later;
        other->post(ServerAddress::client(u"carList"_s), {}, later.onSuccess(), later.onFailure());
        QTRY_COMPARE(later.calls(), 1);
        QCOMPARE(later.successes, 1);
        // The later request came back after the dropped one would have, so zero calls shows its
        // callbacks never ran.
        QCOMPARE(dropped.calls(), 0);
    }

    void cancelAllOperationDropsEveryPendingRequest()
    {
        standin->setReply(u"carList"_s, StandinReply::json({{u"status"_s, u"0"_s}}, 150));
        Outcome first;
        Outcome second;
        helper->post(ServerAddress::client(u"carList"_s), {}, first.onSuccess(), first.onFailure());
        helper->post(ServerAddress::client(u"carList"_s), {}, second.onSuccess(), second.onFailure());
        // Both requests count as pending as soon as post returns.
        QCOMPARE(helper->pendingCount(), 2);
        helper->cancelAllOperation();
        QCOMPARE(helper->pendingCount(), 0);

        Outcome later;
        helper->post(ServerAddress::client(u"carList"_s), {}, later.onSuccess(), later.onFailure());
        QTRY_COMPARE(later.calls(), 1);
        // The later request proves the helper still works after cancelling, and by then the
        // cancelled replies would have arrived.
        QCOMPARE(first.calls() + second.calls(), 0);
    }

    void ownerMayGoInsideItsCallback()
    {
        // The QPointer becomes null when the helper is destroyed inside its own success callback.
        QPointer<RJBaseHttpRequestHelper> watched(helper);
        int calls = 0;
        helper->post(
            ServerAddress::client(u"adInfoList"_s), {},
            [this, &calls](const QJsonObject &) {
                ++calls;
                owner.reset();
            },
            [&calls](const HttpError &) { ++calls; });
        QTRY_VERIFY(watched.isNull());
        // One call shows that, once the owner was gone, the failure callback did not also run.
        QCOMPARE(calls, 1);
    }

    // Whatever a server answers, the request fails cleanly: no redirect is followed (a POST body
    // never goes elsewhere, nor turns into a GET), a reply over the bound is refused before it is
    // all read, and a reply that trickles in ends at the request's deadline.
    void hostileServers_data()
    {
        QTest::addColumn<QByteArray>("head"); // OTHER and SELF stand for the two servers' ports
        QTest::addColumn<Stream>("stream");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<HttpError::Kind>("kind");
        QTest::addColumn<int>("httpStatus");
        const auto redirect = [](int status, const QByteArray &location) {
            return "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + location
                + "\r\nContent-Length: 0\r\n\r\n";
        };
        const QByteArray elsewhere = "http://127.0.0.1:OTHER/Tarvoni/rs/client/login";
        const QByteArray ownOrigin = "http://127.0.0.1:SELF/Tarvoni/rs/client/login";
        const auto status = HttpError::Kind::HttpStatus;
        // Each redirect, whether to another port, another host name or its own origin, is expected
        // to fail with the redirect's own status; following a 303 would also turn the POST into a
        // GET.
        QTest::newRow("302 to another port") << redirect(302, elsewhere) << Stream::Nothing << 0LL << status << 302;
        QTest::newRow("307 to another port") << redirect(307, elsewhere) << Stream::Nothing << 0LL << status << 307;
        QTest::newRow("308 to another host name") << redirect(308, "http://localhost:OTHER/Tarvoni/rs/client/login")
                                                  << Stream::Nothing << 0LL << status << 308;
        QTest::newRow("301 within its origin") << redirect(301, ownOrigin) << Stream::Nothing << 0LL << status << 301;
        QTest::newRow("303 within its origin") << redirect(303, ownOrigin) << Stream::Nothing << 0LL << status << 303;

        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        const auto tooLarge = HttpError::Kind::TooLarge;
        // Half a megabyte past the bound, so the reply is over it by a clear margin.
        const qint64 over = RJBaseHttpRequestHelper::maxReplyBytes + 512 * 1024;
        // The declared length alone exceeds the bound, so the request must fail while only a few
        // body bytes have arrived.
        QTest::newRow("100 MB declared, a little sent")
            << ok + "Content-Length: 104857600\r\n\r\n{\"status\":" << Stream::Nothing << 0LL << tooLarge << 200;
        QTest::newRow("no length, more than the bound")
            << ok + "Connection: close\r\n\r\n{\"a\":\"" << Stream::Plain << over << tooLarge << 200;
        QTest::newRow("chunks past the bound") << ok + "Transfer-Encoding: chunked\r\n\r\n"
                                               << Stream::Chunked << over << tooLarge << 200;
        // Deflated writes its own head, so head is empty; the body unpacks to twice the over-bound
        // size.
        QTest::newRow("small on the wire, large unpacked")
            << QByteArray() << Stream::Deflated << 2 * over << tooLarge << 200;
        QTest::newRow("a byte now and then") << ok + "Content-Length: 100000\r\n\r\n"
                                             << Stream::Trickle << 0LL << HttpError::Kind::Timeout << 200;
    }

    void hostileServers()
    {
        QFETCH(QByteArray, head);
        QFETCH(Stream, stream);
        QFETCH(qint64, bytes);
        QFETCH(HttpError::Kind, kind);
        QFETCH(int, httpStatus);
        HostileServer hostile;
        HostileServer other; // answers anything, and must hear nothing
        other.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
        QVERIFY(hostile.listen(QHostAddress::LocalHost));
        // Listening on Any lets this server hear a followed redirect whichever address localhost
        // resolves to.
        QVERIFY(other.listen(QHostAddress::Any));
        // Only the copy fetched for this row is changed; the placeholders become the two real
        // ports.
        hostile.head = head.replace("OTHER", QByteArray::number(other.serverPort()))
                           .replace("SELF", QByteArray::number(hostile.serverPort()));
        hostile.stream = stream;
        hostile.bytes = bytes;
        if (stream == Stream::Trickle) {
            // Each byte comes before the transfer time-out; only the deadline ends it.
            helper->setTransferTimeout(300);
            helper->setDeadline(800);
        }

        Outcome outcome;
        helper->post(u"http://127.0.0.1:%1/Tarvoni/rs/client/login"_s.arg(hostile.serverPort()),
                     {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, u"937215"_s}}, outcome.onSuccess(),
                     outcome.onFailure());
        // The longer wait leaves room for the large transfers and the deadline row.
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls(), 1, 20000);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.error.kind, kind);
        QCOMPARE(outcome.error.httpStatus, httpStatus);
        // Exactly one request line: no retry, no redirect back to the same server, and the method
        // stays POST.
        QCOMPARE(hostile.requestLines, QList<QByteArray>{"POST /Tarvoni/rs/client/login HTTP/1.1"});
        QVERIFY(other.requestLines.isEmpty());
        QCOMPARE(helper->pendingCount(), 0);
    }

    void stalledReplyTimesOut()
    {
        // The default transfer time-out is 60000 ms; the case shortens it to 200 ms against a
        // reply delayed by 10000 ms, so only the time-out can end it.
        QCOMPARE(RJBaseHttpRequestHelper::defaultTransferTimeout, 60000);
        standin->setReply(u"carInfo"_s, StandinReply::json({{u"status"_s, u"0"_s}}, 10000));
        helper->setTransferTimeout(200);
        Outcome outcome;
        helper->post(ServerAddress::client(u"carInfo"_s), {}, outcome.onSuccess(), outcome.onFailure());
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls(), 1, 5000);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.error.kind, HttpError::Kind::Timeout);
    }
};

VELMORA_LOGIC_TEST_MAIN(HttpRequestHelperTest)
#include "tst_http_request_helper.moc"
