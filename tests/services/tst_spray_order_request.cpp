/*
 * Checks how VMSprayOrderRequest builds the JSON body of a spray order and how it finds the first
 * service without a photo. The request() helper fills every field. One test varies the service
 * type, the two flags and the coins, and checks each key with its JSON kind. The other tests vary
 * the service rows, to show how the rows of one part merge into a single line and which row is
 * reported as lacking a photo.
 */
#include "services/VMSprayOrderRequest.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Builds one service row. An empty photo name leaves both paths empty; otherwise the name gets the
// /img/ and /thumb/ prefixes.
VMSprayOrderRequest::Service service(const QString &part, const QString &key, const QString &photo)
{
    return {part, key, photo.isEmpty() ? QString() : u"/img/"_s + photo,
            photo.isEmpty() ? QString() : u"/thumb/"_s + photo};
}

VMSprayOrderRequest request()
{
    VMSprayOrderRequest r;
    r.seriesId = u"1018"_s;
    r.mobileNo = u"13800138000"_s;
    r.longitude = u"117.997566"_s;
    r.latitude = u"33.88829"_s;
    r.services = {service(u"车顶"_s, u"roof_both"_s, u"r"_s)};
    r.carStoreId = u"S03"_s;
    // Set as a number, so the body has to send series_level_id as a number.
    r.seriesLevelId = 3;
    r.phoneNo = u"13900000000"_s;
    r.name = u"张三"_s;
    return r;
}

} // namespace

class SprayOrderRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void keysAndKinds_data()
    {
        QTest::addColumn<int>("serviceType");
        QTest::addColumn<bool>("night");
        QTest::addColumn<bool>("pickUp");
        QTest::addColumn<int>("coins");
        QTest::newRow("self-paid, nothing ticked") << 0 << false << false << 0;
        QTest::newRow("self-paid, night") << 0 << true << false << 0;
        QTest::newRow("self-paid, pick-up, coins") << 0 << false << true << 30;
        QTest::newRow("insurance, both ticked") << 1 << true << true << 0;
        QTest::newRow("insurance, night, coins") << 1 << true << false << 50;
    }

    // Every key the order sends, with its kind: texts stay texts, flags and counts are numbers.
    void keysAndKinds()
    {
        QFETCH(int, serviceType);
        QFETCH(bool, night);
        QFETCH(bool, pickUp);
        QFETCH(int, coins);
        VMSprayOrderRequest r = request();
        r.serviceType = VMSprayServiceType(serviceType);
        r.nightState = night;
        r.doorState = pickUp;
        r.goldNum = coins;
        const QJsonObject body = r.body();

        const QStringList texts{u"seriesId"_s,   u"mobileNo"_s, u"pw"_s,   u"longitude"_s, u"latitude"_s,
                                u"carStoreId"_s, u"phoneNo"_s,  u"name"_s, u"carColor"_s};
        const QStringList numbers{u"series_level_id"_s, u"doorState"_s, u"nightState"_s, u"serviceType"_s,
                                  u"mineState"_s,       u"goldNum"_s,   u"state"_s};
        // Nine text keys, seven numeric keys and the spiderContentList array make 17 keys, and the
        // body may hold no others.
        QCOMPARE(body.keys().size(), texts.size() + numbers.size() + 1);
        for (const QString &key : texts)
            QVERIFY2(body.value(key).isString(), qPrintable(key));
        for (const QString &key : numbers)
            QVERIFY2(body.value(key).isDouble(), qPrintable(key));
        QVERIFY(body.value(u"spiderContentList"_s).isArray());

        // The service type goes out as its enum value, 0 or 1 in these rows, and each flag as 1 or
        // 0.
        QCOMPARE(body.value(u"serviceType"_s).toInt(), serviceType);
        QCOMPARE(body.value(u"nightState"_s).toInt(), night ? 1 : 0);
        QCOMPARE(body.value(u"doorState"_s).toInt(), pickUp ? 1 : 0);
        QCOMPARE(body.value(u"goldNum"_s).toInt(), coins);
        // In every row pw and carColor are sent empty, and mineState and state as 0.
        QCOMPARE(body.value(u"pw"_s).toString(), QString());
        QCOMPARE(body.value(u"carColor"_s).toString(), QString());
        QCOMPARE(body.value(u"mineState"_s).toInt(), 0);
        QCOMPARE(body.value(u"state"_s).toInt(), 0);
        QCOMPARE(body.value(u"seriesId"_s).toString(), u"1018"_s);
        QCOMPARE(body.value(u"carStoreId"_s).toString(), u"S03"_s);
        QCOMPARE(body.value(u"series_level_id"_s).toInt(), 3);
    }

    // One line per part in the order of its first row: three door handles count 3 and
    // carry the first handle's key and photo; two mirrors are two lines.
    void linesPerPart()
    {
        VMSprayOrderRequest r = request();
        r.services = {
            service(u"门把手"_s, u"handle_paint"_s, u"h1"_s), service(u"左后视镜"_s, u"left_rear_paint"_s, u"l"_s),
            service(u"门把手"_s, u"handle_paint"_s, u"h2"_s), service(u"右后视镜"_s, u"right_rear_paint"_s, u"r"_s),
            service(u"门把手"_s, u"handle_paint"_s, u"h3"_s)};
        // Every row has both paths, so no photo is missing.
        QVERIFY(!r.firstServiceWithoutPhoto());
        const QJsonArray lines = r.body().value(u"spiderContentList"_s).toArray();
        // Five rows of three parts give three lines, ordered by each part's first row.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).toObject(),
                 (QJsonObject{{u"serviceNum"_s, 3},
                              {u"thumbImage"_s, u"/thumb/h1"_s},
                              {u"image"_s, u"/img/h1"_s},
                              {u"serviceName"_s, u"handle_paint"_s}}));
        QCOMPARE(lines.at(1).toObject().value(u"serviceName"_s).toString(), u"left_rear_paint"_s);
        QCOMPARE(lines.at(2).toObject().value(u"serviceName"_s).toString(), u"right_rear_paint"_s);
        // serviceNum must be a JSON number, not text.
        QVERIFY(lines.at(0).toObject().value(u"serviceNum"_s).isDouble());
    }

    // The first row without a photo in choice order, also a repeated part's later row.
    void missingPhoto()
    {
        VMSprayOrderRequest r = request();
        r.services = {service(u"门把手"_s, u"handle_paint"_s, u"h1"_s), service(u"门把手"_s, u"handle_paint"_s, {}),
                      service(u"车顶"_s, u"roof_paint"_s, {})};
        // Rows are checked in order. The second handle row is reported, even though an earlier row
        // of the same part has a photo.
        QCOMPARE(r.firstServiceWithoutPhoto(), std::optional<QString>(u"门把手"_s));
        r.services[1] = service(u"门把手"_s, u"handle_paint"_s, u"h2"_s);
        QCOMPARE(r.firstServiceWithoutPhoto(), std::optional<QString>(u"车顶"_s));
        r.services[2].imagePath = u"/img/x"_s; // the thumbnail alone is still missing
        QCOMPARE(r.firstServiceWithoutPhoto(), std::optional<QString>(u"车顶"_s));
    }
};

VELMORA_LOGIC_TEST_MAIN(SprayOrderRequestTest)
#include "tst_spray_order_request.moc"
