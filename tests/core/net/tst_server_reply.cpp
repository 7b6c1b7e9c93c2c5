/*
 * Checks `ServerReply`, which reads the common reply envelope. That means success from `status`, a
 * message from `info`, and the payload from `data`. Any field of the wrong type reads as empty or
 * false instead of being converted. `uploadedImage` combines these: it yields both image paths
 * only from a successful reply whose data object holds two non-empty strings.
 */
#include "core/net/ServerReply.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

// Every screen reads the reply envelope through ServerReply.
class ServerReplyTest : public QObject
{
    Q_OBJECT

private slots:
    // Only the text "0" or the number zero counts as success. Every other type, value or an absent
    // status fails.
    void statusDecidesSuccess_data()
    {
        QTest::addColumn<QString>("reply"); // JSON
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("text 0") << uR"({"status":"0"})"_s << true;
        QTest::newRow("number 0") << uR"({"status":0})"_s << true;
        // JSON numbers are doubles, so 0.0 is the same zero as 0.
        QTest::newRow("number 0.0") << uR"({"status":0.0})"_s << true;
        QTest::newRow("text 1") << uR"({"status":"1","info":"系统繁忙"})"_s << false;
        QTest::newRow("number 1") << uR"({"status":1})"_s << false;
        // Text is compared exactly, so "00" fails even though it is numerically zero.
        QTest::newRow("text 00") << uR"({"status":"00"})"_s << false;
        // An empty status string fails just like a missing one.
        QTest::newRow("empty text") << uR"({"status":""})"_s << false;
        QTest::newRow("false") << uR"({"status":false})"_s << false;
        QTest::newRow("null") << uR"({"status":null})"_s << false;
        QTest::newRow("list") << uR"({"status":[0]})"_s << false;
        QTest::newRow("missing") << uR"({"data":{}})"_s << false;
    }

    void statusDecidesSuccess()
    {
        QFETCH(QString, reply);
        QFETCH(bool, succeeded);
        QCOMPARE(ServerReply::succeeded(QJsonDocument::fromJson(reply.toUtf8()).object()), succeeded);
    }

    void infoAndData()
    {
        const QJsonObject reply{
            {u"status"_s, u"1"_s}, {u"info"_s, u"系统繁忙"_s}, {u"data"_s, QJsonObject{{u"orderId"_s, u"7"_s}}}};
        QCOMPARE(ServerReply::info(reply), u"系统繁忙"_s);
        QCOMPARE(ServerReply::dataObject(reply).value(u"orderId"_s).toString(), u"7"_s);
        // Wrong types give empty results: a number in `info` is not turned into "5", and an array
        // in `data` is still readable through `data` but gives an empty object from `dataObject`.
        const QJsonObject list{{u"data"_s, QJsonArray{1, 2}}, {u"info"_s, 5}};
        QVERIFY(ServerReply::data(list).isArray());
        QVERIFY(ServerReply::dataObject(list).isEmpty());
        QVERIFY(ServerReply::info(list).isEmpty());
    }

    void uploadedImage_data()
    {
        QTest::addColumn<QString>("reply"); // JSON
        // An image result is written as the two paths joined by "|", so one string column covers
        // both the result and its absence.
        QTest::addColumn<QString>("paths"); // "image|thumb", or empty for none
        QTest::newRow("both") << uR"({"status":"0","data":{"imagePath":"/a.jpg","breviaryImagePath":"/a_s.jpg"}})"_s
                              << u"/a.jpg|/a_s.jpg"_s;
        // Paths in a refused reply are ignored, because success comes first.
        QTest::newRow("refused") << uR"({"status":"1","data":{"imagePath":"/a.jpg","breviaryImagePath":"/a_s.jpg"}})"_s
                                 << QString();
        // Both paths are required: a missing thumbnail, an empty path or a non-string path all
        // give no result.
        QTest::newRow("no thumb") << uR"({"status":"0","data":{"imagePath":"/a.jpg"}})"_s << QString();
        QTest::newRow("empty path") << uR"({"status":"0","data":{"imagePath":"","breviaryImagePath":"/a_s.jpg"}})"_s
                                    << QString();
        QTest::newRow("number") << uR"({"status":"0","data":{"imagePath":7,"breviaryImagePath":"/a_s.jpg"}})"_s
                                << QString();
        QTest::newRow("data a list") << uR"({"status":"0","data":["/a.jpg"]})"_s << QString();
    }

    void uploadedImage()
    {
        QFETCH(QString, reply);
        QFETCH(QString, paths);
        const auto image = ServerReply::uploadedImage(QJsonDocument::fromJson(reply.toUtf8()).object());
        // A missing result maps to an empty string so it compares against the empty column value.
        QCOMPARE(image ? image->imagePath + u'|' + image->thumbPath : QString(), paths);
    }
};

VELMORA_LOGIC_TEST_MAIN(ServerReplyTest)
#include "tst_server_reply.moc"
