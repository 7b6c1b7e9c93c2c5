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
    void statusDecidesSuccess_data()
    {
        QTest::addColumn<QString>("reply"); // JSON
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("text 0") << uR"({"status":"0"})"_s << true;
        QTest::newRow("number 0") << uR"({"status":0})"_s << true;
        QTest::newRow("number 0.0") << uR"({"status":0.0})"_s << true;
        QTest::newRow("text 1") << uR"({"status":"1","info":"系统繁忙"})"_s << false;
        QTest::newRow("number 1") << uR"({"status":1})"_s << false;
        QTest::newRow("text 00") << uR"({"status":"00"})"_s << false;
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
        const QJsonObject reply{{u"status"_s, u"1"_s}, {u"info"_s, u"系统繁忙"_s},
                                {u"data"_s, QJsonObject{{u"orderId"_s, u"7"_s}}}};
        QCOMPARE(ServerReply::info(reply), u"系统繁忙"_s);
        QCOMPARE(ServerReply::dataObject(reply).value(u"orderId"_s).toString(), u"7"_s);
        const QJsonObject list{{u"data"_s, QJsonArray{1, 2}}, {u"info"_s, 5}};
        QVERIFY(ServerReply::data(list).isArray());
        QVERIFY(ServerReply::dataObject(list).isEmpty());
        QVERIFY(ServerReply::info(list).isEmpty());
    }
};

VELMORA_LOGIC_TEST_MAIN(ServerReplyTest)
#include "tst_server_reply.moc"
