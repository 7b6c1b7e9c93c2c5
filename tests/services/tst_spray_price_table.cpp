/*
 * Checks that a spray price table built from the "data" object of a server reply gives each part's
 * price in fen, for painting alone or for repair and paint, along with the series level id and the
 * coin allowance. It also checks that Fen converts between yuan and fen. Each test parses a JSON
 * reply with the data helper, builds a table with fromData, then queries it. Missing or unreadable
 * prices and allowances read as 0, and an unreadable yuan value gives an empty optional.
 */
#include "services/Fen.h"
#include "services/VMSprayPriceTable.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// fromJson on malformed text, or on a top-level array, yields an empty object, so the result is
// then an undefined value; "data" itself may also be a list or a text, which the table must still
// accept.
QJsonValue data(const char *json)
{
    return QJsonDocument::fromJson(json).object().value("data"_L1);
}

// Two series as the server prices them: numbers and numeric texts mixed.
const char *compactSeries = R"({"status": "0", "info": "成功", "data": {
    "front_guard_paint": 300, "front_guard_both": "450.5",
    "left_boder_paint": "180.00", "left_boder_both": 260,
    "handle_paint": 80.25, "handle_both": 999,
    "series_level_id": "3", "goldNum": 20}})";
const char *luxurySeries = R"({"status": "0", "data": {
    "front_guard_paint": 800, "front_guard_both": 1200,
    "left_boder_paint": 400, "handle_paint": "150",
    "series_level_id": 7, "goldNum": "50"}})";

} // namespace

class SprayPriceTableTest : public QObject
{
    Q_OBJECT

private slots:
    void pricesPerSeriesAndPart()
    {
        using C = VMSprayPartCode;
        using W = VMSprayWork;
        const VMSprayPriceTable compact = VMSprayPriceTable::fromData(data(compactSeries));
        QCOMPARE(compact.priceFen(C::a, W::Paint), 30000);
        // The text "450.5" is read like a number: 450.5 yuan × 100 = 45050 fen.
        QCOMPARE(compact.priceFen(C::a, W::RepairAndPaint), 45050);
        QCOMPARE(compact.priceFen(C::j1, W::Paint), 18000);
        QCOMPARE(compact.priceFen(C::j1, W::RepairAndPaint), 26000);
        // The door handle is painted only: its "_both" entry is never read.
        QCOMPARE(compact.priceFen(C::doorKnob, W::RepairAndPaint), 8025);
        // The id stays the JSON value it arrived as: the text "3" here and the number 7 below,
        // with no conversion either way.
        QCOMPARE(compact.seriesLevelId(), QJsonValue(u"3"_s));
        QCOMPARE(compact.maxGoldNumber(), 20);

        const VMSprayPriceTable luxury = VMSprayPriceTable::fromData(data(luxurySeries));
        QCOMPARE(luxury.priceFen(C::a, W::Paint), 80000);
        QCOMPARE(luxury.priceFen(C::doorKnob, W::Paint), 15000);
        // A price the series does not list counts as 0.
        QCOMPARE(luxury.priceFen(C::j1, W::RepairAndPaint), 0);
        // Neither series lists the whole car, so the lookup falls back to 0 rather than failing.
        QCOMPARE(luxury.priceFen(C::wholeCar, W::Paint), 0);
        QCOMPARE(luxury.seriesLevelId(), QJsonValue(7));
        QCOMPARE(luxury.maxGoldNumber(), 50);
    }

    void unreadableValuesCountAsNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no data") << QByteArray(R"({"status": "0"})");
        QTest::newRow("data a list") << QByteArray(R"({"status": "0", "data": [1, 2]})");
        QTest::newRow("data a text") << QByteArray(R"({"status": "0", "data": "front_guard_paint"})");
        QTest::newRow("wrong kinds") << QByteArray(
            R"({"data": {"front_guard_paint": true, "roof_paint": {"v": 1}, "roof_both": [300],
                         "body_paint": "三百", "handle_paint": -40, "goldNum": "many"}})");
        QTest::newRow("null values") << QByteArray(
            R"({"data": {"front_guard_paint": null, "goldNum": null, "series_level_id": null}})");
    }

    void unreadableValuesCountAsNothing()
    {
        QFETCH(QByteArray, reply);
        const VMSprayPriceTable table = VMSprayPriceTable::fromData(data(reply.constData()));
        // Every known part is checked for both kinds of work, so no single key's lookup is left
        // unchecked for these replies.
        for (const VMSprayPart &part : sprayPartTable::parts()) {
            QCOMPARE(table.priceFen(part.code, VMSprayWork::Paint), 0);
            QCOMPARE(table.priceFen(part.code, VMSprayWork::RepairAndPaint), 0);
        }
        QCOMPARE(table.maxGoldNumber(), 0);
    }

    void negativeCoinAllowanceIsNone()
    {
        // A negative allowance is clamped to 0, the same as an unreadable one.
        QCOMPARE(VMSprayPriceTable::fromData(data(R"({"data": {"goldNum": -5}})")).maxGoldNumber(), 0);
    }

    void yuanToFen_data()
    {
        QTest::addColumn<QJsonValue>("yuan");
        QTest::addColumn<qint64>("fen"); // -1: unreadable
        QTest::newRow("whole number") << QJsonValue(30) << qint64(3000);
        QTest::newRow("decimal number") << QJsonValue(30.1) << qint64(3010);
        // 0.285 yuan × 100 = 28.5 fen, which must come out as 29.
        QTest::newRow("half fen rounds up") << QJsonValue(0.285) << qint64(29);
        QTest::newRow("text") << QJsonValue(u"30.00"_s) << qint64(3000);
        QTest::newRow("text with blanks") << QJsonValue(u" 12.5 "_s) << qint64(1250);
        QTest::newRow("text without whole part") << QJsonValue(u".5"_s) << qint64(50);
        QTest::newRow("zero") << QJsonValue(0) << qint64(0);
        QTest::newRow("negative") << QJsonValue(-1) << qint64(-1);
        QTest::newRow("negative text") << QJsonValue(u"-1"_s) << qint64(-1);
        // Only plain decimal text is accepted, so exponent notation is refused even though it is
        // numeric.
        QTest::newRow("exponent text") << QJsonValue(u"1e3"_s) << qint64(-1);
        QTest::newRow("empty text") << QJsonValue(u""_s) << qint64(-1);
        QTest::newRow("dot alone") << QJsonValue(u"."_s) << qint64(-1);
        // 1e300 yuan in fen does not fit in a qint64, so it counts as unreadable.
        QTest::newRow("huge") << QJsonValue(1e300) << qint64(-1);
        QTest::newRow("bool") << QJsonValue(true) << qint64(-1);
    }

    void yuanToFen()
    {
        QFETCH(QJsonValue, yuan);
        QFETCH(qint64, fen);
        // value_or(-1) maps an empty optional to the -1 marker used in the rows above.
        QCOMPARE(Fen::fromYuan(yuan).value_or(-1), fen);
    }

    void fenAsYuanText()
    {
        QCOMPARE(Fen::yuanText(0), u"0.00"_s);
        QCOMPARE(Fen::yuanText(5), u"0.05"_s);
        QCOMPARE(Fen::yuanText(123450), u"1234.50"_s);
        // A negative amount keeps its sign in front of the yuan part: -300 fen gives "-3.00".
        QCOMPARE(Fen::yuanText(-300), u"-3.00"_s);
    }
};

VELMORA_TEST_MAIN(SprayPriceTableTest)
#include "tst_spray_price_table.moc"
