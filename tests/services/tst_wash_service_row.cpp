/*
 * Checks how VMWashServiceRow reads the wash-service reply: rowsFromReply takes the data list in
 * order, and fromRecord reads each record. Both numbers and numeric text are accepted for the
 * service number, the prices and the coin count. Display prices get a ￥ prefix and keep the digits
 * as given, while priceFen converts the present price to fen. Missing, null, wrongly typed or
 * negative values read as empty or zero.
 */
#include "services/VMWashServiceRow.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char *text)
{
    // Text that does not parse to a JSON object gives an empty QJsonObject.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class WashServiceRowTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsInReplyOrder()
    {
        const QList<VMWashServiceRow> rows = VMWashServiceRow::rowsFromReply(json(R"({"status": "0", "data": [
            {"washServiceNo": "W1", "washServiceName": "标准洗车", "washServiceMemo": "外观清洗",
             "washPresentMarketPrice": 30, "washServiceMarketPrice": "45.00", "goldNum": 0},
            {"washServiceNo": 2, "washServiceName": "精洗", "washServiceMemo": "内外清洗",
             "washPresentMarketPrice": "88.50", "washServiceMarketPrice": 120, "goldNum": "5"}]})"));
        QCOMPARE(rows.size(), 2);
        const VMWashServiceRow &basic = rows.at(0);
        QCOMPARE(basic.serviceNo, u"W1"_s);
        QCOMPARE(basic.serviceName, u"标准洗车"_s);
        QCOMPARE(basic.serviceDescrition, u"外观清洗"_s);
        QCOMPARE(basic.servicePrice, u"￥30"_s);
        QCOMPARE(basic.serviceOriginalPrice, u"￥45.00"_s);
        // A price of 30 reads as 3000 fen. With 0 coins the coin text is hidden and empty.
        QCOMPARE(basic.priceFen, 3000);
        QCOMPARE(basic.goldNumber, 0);
        QVERIFY(basic.goldToMoneyHidden);
        QCOMPARE(basic.goldToMoneyText, QString());

        const VMWashServiceRow &fine = rows.at(1);
        // The numeric service number 2 becomes the text "2", and the coin count is read from the
        // text "5" and shown in the coin text.
        QCOMPARE(fine.serviceNo, u"2"_s);
        QCOMPARE(fine.servicePrice, u"￥88.50"_s);
        QCOMPARE(fine.serviceOriginalPrice, u"￥120"_s);
        QCOMPARE(fine.priceFen, 8850);
        QCOMPARE(fine.goldNumber, 5);
        QVERIFY(!fine.goldToMoneyHidden);
        QCOMPARE(fine.goldToMoneyText, u"卓驿币可抵用 5 元"_s);
    }

    void missingAndWrongKindsReadAsNothing_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("empty record") << QByteArray("{}");
        QTest::newRow("nulls") << QByteArray(R"({"washServiceNo": null, "washServiceName": null,
            "washPresentMarketPrice": null, "washServiceMarketPrice": null, "goldNum": null})");
        QTest::newRow("wrong kinds") << QByteArray(R"({"washServiceNo": true, "washServiceName": ["a"],
            "washServiceMemo": {"x": 1}, "washPresentMarketPrice": false, "washServiceMarketPrice": [],
            "goldNum": "viele"})");
        // Price text that is not a number gives 0 fen, and -3 coins read as 0.
        QTest::newRow("negative coins and price text") << QByteArray(R"({"washPresentMarketPrice": "免费",
            "goldNum": -3})");
    }

    void missingAndWrongKindsReadAsNothing()
    {
        QFETCH(QByteArray, record);
        const VMWashServiceRow row = VMWashServiceRow::fromRecord(json(record.constData()));
        QCOMPARE(row.serviceNo, QString());
        QCOMPARE(row.serviceName, QString());
        QCOMPARE(row.serviceDescrition, QString());
        QCOMPARE(row.serviceOriginalPrice, QString());
        QCOMPARE(row.priceFen, 0);
        QCOMPARE(row.goldNumber, 0);
        QVERIFY(row.goldToMoneyHidden);
    }

    void replyWithoutAList_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The status does not decide the outcome: rows come only from a data list that is present
        // and not empty.
        QTest::newRow("no data") << QByteArray(R"({"status": "1", "info": "失败"})");
        QTest::newRow("data an object") << QByteArray(R"({"status": "0", "data": {"washServiceNo": "W1"}})");
        QTest::newRow("empty list") << QByteArray(R"({"status": "0", "data": []})");
    }

    void replyWithoutAList()
    {
        QFETCH(QByteArray, reply);
        QVERIFY(VMWashServiceRow::rowsFromReply(json(reply.constData())).isEmpty());
    }

    void elementThatIsNoRecordGivesAnEmptyRow()
    {
        // An element that is not an object still yields an empty row, so the rows keep the
        // positions of the reply's elements.
        const QList<VMWashServiceRow> rows =
            VMWashServiceRow::rowsFromReply(json(R"({"data": [7, {"washServiceNo": "W9"}]})"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).serviceNo, QString());
        QCOMPARE(rows.at(1).serviceNo, u"W9"_s);
    }
};

VELMORA_TEST_MAIN(WashServiceRowTest)
#include "tst_wash_service_row.moc"
