#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// Small bounds and short times, so that each hostile client is quickly seen off.
ConnectionLimits testLimits()
{
    ConnectionLimits limits;
    limits.jsonBody = 64 * 1024;
    limits.uploadBody = 256 * 1024;
    limits.headerBlock = 4 * 1024;
    limits.requestTimeoutMs = 400;
    limits.lingerMs = 200;
    limits.maxConnections = 4;
    return limits;
}

// A client that writes what it is told, byte for byte, and keeps what comes back.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }

    QTcpSocket &socket() { return m_socket; }
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    // The status of the first answer, 0 when none came.
    int status() const
    {
        if (!m_received.startsWith("HTTP/1.1 "))
            return 0;
        return m_received.mid(9, 3).toInt();
    }
    qsizetype answers() const { return m_received.count("HTTP/1.1 "); }
    QJsonObject body() const
    {
        return QJsonDocument::fromJson(m_received.mid(m_received.indexOf("\r\n\r\n") + 4)).object();
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

QByteArray memberInfoRequest()
{
    const QByteArray body = R"({"mobileNo":"13800138000"})";
    return "POST " + StandinServer::clientPath(u"memberInfo"_s).toUtf8()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// An upload of a photo of noise, as the app sends it: its header block, then its body.
std::pair<QByteArray, QByteArray> uploadRequest()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    }
    QByteArray photo;
    QBuffer buffer(&photo);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    const QByteArray body = "--b0undary\r\nContent-Disposition: form-data; name=\"uploadImage\"\r\n"
                            "Content-Type: image/jpeg\r\n\r\n"
        + photo + "\r\n--b0undary--\r\n";
    const QByteArray head = "POST " + StandinServer::clientPath(u"uploadImage"_s).toUtf8()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b0undary\r\n"
          "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n";
    return {head, body};
}

} // namespace

// The stand-in bounds what a client can make it hold: body and header sizes, the time a
// request may take to arrive, and the number of open connections.
class StandinConnectionsTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin; // for its data folder
    std::unique_ptr<StandinServer> server;
    QNetworkAccessManager network;

    QString url(const QString &endpoint) const { return server->url(StandinServer::clientPath(endpoint)); }

private slots:
    void init()
    {
        server = std::make_unique<StandinServer>(standin->dataDirectory());
        server->setConnectionLimits(testLimits());
        QVERIFY(server->start() != 0);
    }

    void cleanup() { server.reset(); }

    void hostileClientsAreSeenOff_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("status"); // of the answer before the close; 0 for none
        QTest::addColumn<bool>("reachesEndpoint");
        const QByteArray post = "POST /Tarvoni/rs/client/login HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        const QByteArray upload = "POST /Tarvoni/rs/client/uploadImage HTTP/1.1\r\nHost: 127.0.0.1\r\n";

        // Refused from what the headers declare, before a byte of the body arrives.
        QTest::newRow("400 MB body declared") << post + "Content-Length: 400000000\r\n\r\n{" << 413 << false;
        QTest::newRow("body just over the bound") << post + "Content-Length: 65537\r\n\r\n" << 413 << false;
        QTest::newRow("upload over its bound") << upload + "Content-Length: 262145\r\n\r\n" << 413 << false;
        QTest::newRow("chunk over the bound announced") << post + "Transfer-Encoding: chunked\r\n\r\n20000\r\n"
                                                        << 413 << false;
        QTest::newRow("header block over its bound") << post + "X-Pad: " + QByteArray(5000, 'p') << 431 << false;
        QTest::newRow("two lengths") << post + "Content-Length: 1\r\nContent-Length: 9\r\n\r\n" << 400 << false;
        // Lines must end with CRLF: a bare LF would frame requests otherwise than the server reads them.
        QTest::newRow("bare LF line ends") << "GET /images/none.png HTTP/1.1\nHost: 127.0.0.1\n\n"_ba << 400 << false;
        QTest::newRow("one bare LF in the headers")
            << "GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\n\r\n"_ba << 400 << false;
        QTest::newRow("bare LF ending a chunk size") << post + "Transfer-Encoding: chunked\r\n\r\n2\nab\r\n0\r\n\r\n"
                                                     << 400 << false;
        // Pipelined: the first is answered, then the connection closes and the client sends the rest again.
        QTest::newRow("two requests in one write")
            << "GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"_ba
            << 404 << true;
        QTest::newRow("the next request begun before the answer")
            << "GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nPOST /Tarvoni/rs/cl"_ba << 404 << true;

        // Closed when no whole request arrives in time.
        QTest::newRow("opens and says nothing") << QByteArray() << 0 << false;
        QTest::newRow("stops within the headers") << "POST /Tarvoni/rs/cli"_ba << 0 << false;
        QTest::newRow("stops within the body") << post + "Content-Length: 100\r\n\r\n{\"mobileNo\"" << 0 << false;
        QTest::newRow("stops within a chunked body")
            << post + "Transfer-Encoding: chunked\r\n\r\n5\r\nab" << 0 << false;
        QTest::newRow("answered, then idle")
            << "GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"_ba << 404 << true;
    }

    void hostileClientsAreSeenOff()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, status);
        QFETCH(bool, reachesEndpoint);
        QSignalSpy received(server.get(), &StandinServer::requestReceived);
        RawClient client(server->port());
        client.socket().write(sent);
        QTRY_VERIFY_WITH_TIMEOUT(client.closed(), 10000);
        QCOMPARE(client.status(), status);
        if (status != 0 && status != 404)
            QCOMPARE(client.body().value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(!received.isEmpty(), reachesEndpoint);
        QTRY_COMPARE(server->openConnections(), 0);
    }

    // A sender that keeps streaming chunks is answered 413 and cut off near the bound.
    void anEndlessChunkedBodyIsCutOff()
    {
        QSignalSpy received(server.get(), &StandinServer::requestReceived);
        RawClient client(server->port());
        client.socket().write(
            "POST /Tarvoni/rs/client/login HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n");
        const QByteArray chunk = "4000\r\n" + QByteArray(0x4000, 'x') + "\r\n";
        qint64 sent = 0;
        // Far more than the bound is on offer; it is refused as soon as the bound is passed.
        QObject::connect(&client.socket(), &QTcpSocket::bytesWritten, &client.socket(), [&] {
            if (client.socket().bytesToWrite() == 0 && client.status() == 0 && sent < 64 * 1024 * 1024) {
                sent += chunk.size();
                client.socket().write(chunk);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(client.closed(), 10000);
        QCOMPARE(client.status(), 413);
        QVERIFY(received.isEmpty());
        QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    // The app's own client, posting a body over the bound, reads the refusal.
    void anHttpClientReadsTheRefusal()
    {
        QNetworkRequest request{QUrl(url(u"login"_s))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        const QByteArray body = "{\"mobileNo\":\"" + QByteArray(200 * 1024, '1') + "\"}";
        QNetworkReply *reply = network.post(request, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 413);
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(u"info"_s).toString(), u"请求体过大"_s);
        reply->deleteLater();
    }

    // The time limit is for a request to arrive: a reply that takes longer still goes out, and
    // a client whose idle connection was closed simply opens another.
    void theTimeIsForTheRequestNotForTheAnswer()
    {
        server->setReply(u"slow"_s, StandinReply::json({{u"status"_s, u"0"_s}}, 1000));
        QNetworkRequest request{QUrl(url(u"slow"_s))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        for (int round = 0; round < 2; ++round) {
            QNetworkReply *reply = network.post(request, "{}");
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(10000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(u"status"_s).toString(), u"0"_s);
            reply->deleteLater();
            if (round == 0)
                QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, 10000); // the idle one was closed
        }
    }

    // Pipelining clients hold no place once their first request is answered, however long
    // they would stay: a flood of them leaves the server serving.
    void pipelinedRequestsHoldNoPlace()
    {
        ConnectionLimits patient = testLimits();
        patient.requestTimeoutMs = 60000; // the time-out is not what frees them
        server->setConnectionLimits(patient);
        const QByteArray request = "GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        std::vector<std::unique_ptr<RawClient>> flood;
        for (int i = 0; i < testLimits().maxConnections; ++i) {
            flood.push_back(std::make_unique<RawClient>(server->port()));
            flood.back()->socket().write(request + request);
        }
        for (const auto &client : flood) {
            QTRY_VERIFY_WITH_TIMEOUT(client->closed(), 5000);
            QCOMPARE(client->answers(), 1);
            QCOMPARE(client->status(), 404);
        }
        QTRY_COMPARE(server->openConnections(), 0);
        RawClient served(server->port());
        served.socket().write(request);
        QTRY_COMPARE_WITH_TIMEOUT(served.status(), 404, 5000);
    }

    // A client that waits for each answer before its next request keeps its connection.
    void aKeptConnectionAnswersEachRequestInTurn()
    {
        const QByteArray request = "GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        RawClient client(server->port());
        for (int round = 1; round <= 3; ++round) {
            client.socket().write(request);
            QTRY_COMPARE_WITH_TIMEOUT(client.answers(), round, 5000);
            QVERIFY(!client.closed());
        }
    }

    // Past the cap a new connection is answered 503 and closed; a freed place serves again.
    void openConnectionsAreCapped()
    {
        ConnectionLimits patient = testLimits();
        patient.requestTimeoutMs = 60000; // the slow ones keep their places through the case
        server->setConnectionLimits(patient);
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < testLimits().maxConnections; ++i) {
            idle.push_back(std::make_unique<RawClient>(server->port()));
            idle.back()->socket().write("GET /images/");
        }
        QTRY_COMPARE(server->openConnections(), testLimits().maxConnections);
        RawClient refused(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(refused.closed(), 5000);
        QCOMPARE(refused.status(), 503);
        QCOMPARE(server->openConnections(), testLimits().maxConnections);

        idle.front()->socket().abort();
        QTRY_COMPARE(server->openConnections(), testLimits().maxConnections - 1);
        RawClient served(server->port());
        served.socket().write("GET /images/none.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(served.status(), 404, 5000);
    }

    // An upload whose body is still arriving holds up no one: another client is answered
    // meanwhile, and the upload, once whole, is answered once.
    void othersAreAnsweredWhileAnUploadArrives()
    {
        ConnectionLimits patient = testLimits();
        patient.requestTimeoutMs = 60000; // the stalled upload keeps its place through the case
        server->setConnectionLimits(patient);
        QSignalSpy received(server.get(), &StandinServer::requestReceived);
        const auto [head, body] = uploadRequest();
        QVERIFY(body.size() > 64 * 1024);
        RawClient uploader(server->port());
        uploader.socket().write(head + body.first(body.size() / 2));
        QTRY_COMPARE(server->openConnections(), 1);

        RawClient asker(server->port());
        asker.socket().write(memberInfoRequest());
        QTRY_COMPARE_WITH_TIMEOUT(asker.status(), 200, 10000);
        QCOMPARE(asker.body().value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(uploader.answers(), 0);
        QVERIFY(!uploader.closed());

        uploader.socket().write(body.sliced(body.size() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(uploader.answers(), 1, 10000);
        QCOMPARE(uploader.status(), 200);
        QCOMPARE(uploader.body().value(u"status"_s).toString(), u"0"_s);
        QVERIFY(uploader.body().value(u"data"_s).toObject().value(u"imagePath"_s).toString().contains(u"/images/"_s));
        QCOMPARE(received.count(), 2);
        QVERIFY(!uploader.closed());
        QCOMPARE(uploader.answers(), 1);
    }

    // Connections go to the reader holding the fewest: as many open at once as there are
    // readers puts one on each, and each is answered.
    void eachReaderAnswers()
    {
        ConnectionLimits roomy = testLimits();
        roomy.maxConnections = 64;
        roomy.requestTimeoutMs = 60000;
        server->setConnectionLimits(roomy);
        const int readers = server->readerCount();
        QVERIFY(readers >= 2);
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < readers; ++i)
            clients.push_back(std::make_unique<RawClient>(server->port()));
        QTRY_COMPARE(server->openConnections(), readers);
        for (const auto &client : clients)
            client->socket().write(memberInfoRequest());
        for (const auto &client : clients) {
            QTRY_COMPARE_WITH_TIMEOUT(client->status(), 200, 10000);
            QCOMPARE(client->body().value(u"status"_s).toString(), u"0"_s);
        }
    }

    // The server goes while its readers hold connections of every kind: idle, half an upload
    // read, an answer held back and an upload at its worker. Each is closed, and nothing is
    // left behind (the leak check sees to that).
    void closingWithConnectionsOpenLeavesNothing()
    {
        ConnectionLimits roomy = testLimits();
        roomy.maxConnections = 64;
        roomy.requestTimeoutMs = 60000;
        server->setConnectionLimits(roomy);
        server->holdReplies(u"memberInfo"_s);
        server->holdWork();
        const auto [head, body] = uploadRequest();
        RawClient idle(server->port());
        RawClient halfUpload(server->port());
        halfUpload.socket().write(head + body.first(body.size() / 2));
        RawClient held(server->port());
        held.socket().write(memberInfoRequest());
        RawClient working(server->port());
        working.socket().write(head + body);
        QTRY_COMPARE_WITH_TIMEOUT(server->heldReplyCount(u"memberInfo"_s), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(server->pendingWork(), 1, 10000);
        QCOMPARE(server->openConnections(), 4);

        server.reset();
        for (RawClient *client : {&idle, &halfUpload, &held, &working}) {
            QTRY_VERIFY_WITH_TIMEOUT(client->closed(), 5000);
            QCOMPARE(client->answers(), 0);
        }
    }
};

VELMORA_TEST_MAIN(StandinConnectionsTest)
#include "tst_standin_connections.moc"
