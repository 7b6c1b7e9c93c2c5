#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace {

struct Answer
{
    int httpStatus = 0;
    QByteArray contentType;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

class StandinServerTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    QNetworkAccessManager network;

    Answer fetch(const QString &path, const QByteArray &body = {}, bool post = true)
    {
        QNetworkRequest request(QUrl(standin.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        QNetworkReply *reply = post ? network.post(request, body) : network.get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!finished.wait(5000))
            qWarning("no answer from the stand-in");
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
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
        const Answer answer = fetch(u"/Tarvoni/rs/client/noSuchThing"_s, "{}");
        QCOMPARE(answer.httpStatus, 200);
        QCOMPARE(answer.contentType, "application/json"_ba);
        QCOMPARE(answer.json().value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(answer.json().value(u"info"_s).toString(), u"未知接口"_s);
    }

    void pathOutsideTheServerIsNotFound()
    {
        QCOMPARE(fetch(u"/elsewhere"_s, {}, false).httpStatus, 404);
        QCOMPARE(fetch(u"/images/missing.png"_s, {}, false).httpStatus, 404);
    }

    void setReplyWinsUntilReset()
    {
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
        QCOMPARE(standin->requests(u"/Tarvoni/rs/client/login"_s).size(), 2);

        standin.reset();
        QVERIFY(standin->requests(u"login"_s).isEmpty());
    }

    void servesTheImagesItNames()
    {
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
        standin->setReply(u"slow"_s, StandinReply::json({{u"status"_s, u"0"_s}}, 100));
        QElapsedTimer clock;
        clock.start();
        const Answer answer = fetch(u"/Tarvoni/rs/client/slow"_s, "{}");
        QVERIFY(clock.elapsed() >= 100);
        QCOMPARE(answer.json().value(u"status"_s).toString(), u"0"_s);
    }
};

VELMORA_TEST_MAIN(StandinServerTest)
#include "tst_standin_server.moc"
