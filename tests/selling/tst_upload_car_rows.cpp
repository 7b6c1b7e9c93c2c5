/*
 * Checks how published-car records become list rows and how a published car's detail data is read,
 * without any widgets. `VMUploadCarCellReformer::reformData` takes a reply object and yields one
 * `VMUploadCarRow` per entry of its "data" array. Each row's order state decides its state text,
 * whether it shows the merchant and its height. `PublishedCarInfo::fromData` reads photos, car
 * details, the configuration flags and the sex index from a car record.
 */
#include "selling/PublishedCarInfo.h"
#include "selling/VMUploadCarCellReformer.h"
#include "selling/VMUploadCarRow.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char *text)
{
    // On a parse error `fromJson` gives a null document, whose `object()` is empty, so a broken
    // literal shows up as missing data.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// (Web addresses in the JSON texts below are written http:\/\/: moc reads // in a raw string as a comment.)
// Published-car rows from `myUploadCarList`/`myReleaseCarList`, and the car that its view
// reads from `myCarInfo`.
class UploadCarRowsTest : public QObject
{
    Q_OBJECT

private slots:
    // -1 and 0 share one text. Only state 2, whether a number or the text "2", shows the merchant.
    // 3 and a missing state give no text.
    void rowsByState_data()
    {
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("merchant");
        QTest::newRow("-1") << QJsonValue(-1) << u"等待报价"_s << false;
        QTest::newRow("0") << QJsonValue(0) << u"等待报价"_s << false;
        QTest::newRow("1") << QJsonValue(1) << u"反馈报价"_s << false;
        QTest::newRow("2") << QJsonValue(2) << u"订单完成"_s << true;
        QTest::newRow("2 as text") << QJsonValue(u"2"_s) << u"订单完成"_s << true;
        QTest::newRow("3") << QJsonValue(3) << QString() << false;
        QTest::newRow("none") << QJsonValue() << QString() << false;
    }
    void rowsByState()
    {
        QFETCH(QJsonValue, state);
        QFETCH(QString, text);
        QFETCH(bool, merchant);
        QJsonObject record{{u"carid"_s, u"C1"_s}, {u"id"_s, u"R1"_s}};
        // An undefined value stands for a record with no "orderState" key at all.
        if (!state.isUndefined())
            record.insert(u"orderState"_s, state);
        const ListRows rows = VMUploadCarCellReformer().reformData(QJsonObject{{u"data"_s, QJsonArray{record}}});
        QCOMPARE(rows.size(), 1);
        const VMUploadCarRow &row = *listRowAs<VMUploadCarRow>(rows.constFirst());
        QCOMPARE(row.stateText, text);
        QCOMPARE(row.showsMerchant, merchant);
        QCOMPARE(row.cellHeight(), merchant ? 302.0 : 120.0);
        QCOMPARE(row.carId, u"C1"_s);
        QCOMPARE(row.carOrderId, u"R1"_s);
        QCOMPARE(row.cellKind(), u"VMUploadCarCell"_s);
    }

    void rowTexts()
    {
        const ListRows rows = VMUploadCarCellReformer().reformData(json(R"({"status": "0", "data": [
            {"carid": "C9", "id": 41, "sendTime": "2016-05-02", "orderState": 2, "carImage": "http:\/\/img/c.jpg",
             "brandName": "宝马", "seriesName": "3系", "modelName": "320Li", "price": 18.5,
             "licenceTime": "2013-04", "drivingRange": "6", "carStoreName": "城东店",
             "carStoreAddress": "东路1号", "merchantName": "李经理", "merchantPhoneNo": "010-1234"},
            {"carid": "C10", "orderState": 2}]})"));
        QCOMPARE(rows.size(), 2);
        const VMUploadCarRow &row = *listRowAs<VMUploadCarRow>(rows.at(0));
        // A numeric "id" such as 41 becomes the text "41".
        QCOMPARE(row.carOrderId, u"41"_s);
        QCOMPARE(row.sendTime, u"2016-05-02"_s);
        QCOMPARE(row.carImageUrl, u"http://img/c.jpg"_s);
        QCOMPARE(row.brandAndSeries, u"宝马 3系"_s);
        QCOMPARE(row.modelName, u"320Li"_s);
        QCOMPARE(row.price, u"￥ 18.5万"_s);
        QCOMPARE(row.licenceTime, u"2013-04"_s);
        // The driving range gains a unit suffix, so "6" becomes "6 万公里", and the price 18.5
        // becomes "￥ 18.5万".
        QCOMPARE(row.drivingRange, u"6 万公里"_s);
        QCOMPARE(row.carStoreName, u"城东店"_s);
        QCOMPARE(row.carStoreAddress, u"东路1号"_s);
        QCOMPARE(row.merchantName, u"李经理"_s);
        QCOMPARE(row.merchantPhoneNo, u"010-1234"_s);
        // Sold without the merchant's keys: the panel with empty values.
        const VMUploadCarRow &bare = *listRowAs<VMUploadCarRow>(rows.at(1));
        // State 2 alone shows the panel, even with no merchant keys. A missing price gives empty
        // text, not a formatted zero.
        QVERIFY(bare.showsMerchant);
        QCOMPARE(bare.merchantName, QString());
        QCOMPARE(bare.price, QString());
    }

    void noDataNoRows()
    {
        // An empty array, a missing "data" and a non-array "data" each give no rows.
        QVERIFY(VMUploadCarCellReformer().reformData(json(R"({"status": "0", "data": []})")).isEmpty());
        QVERIFY(VMUploadCarCellReformer().reformData(json(R"({"status": "0"})")).isEmpty());
        QVERIFY(VMUploadCarCellReformer().reformData(json(R"({"status": "0", "data": "x"})")).isEmpty());
    }

    void publishedCarPhotos()
    {
        const PublishedCarInfo car = PublishedCarInfo::fromData(json(R"({"carPicList": [
            {"carImage": "http:\/\/img/1.jpg", "carbreviaryImage": "http:\/\/img/1s.jpg"},
            {"carImage": "HTTP:\/\/img/2.jpg", "carbreviaryImage": "http:\/\/img/2s.jpg"},
            {"carImage": "https:\/\/img/3.jpg", "carbreviaryImage": "https:\/\/img/3s.jpg"},
            {"carImage": "http:\/\/img/4.jpg"},
            {"carbreviaryImage": "http:\/\/img/5s.jpg"},
            {"carImage": "images/6.jpg", "carbreviaryImage": "images/6s.jpg"}]})"));
        QCOMPARE(car.imageUrls, (QStringList{u"http://img/1.jpg"_s, u"https://img/3.jpg"_s}));
        QCOMPARE(car.thumbnailUrls, (QStringList{u"http://img/1s.jpg"_s, u"https://img/3s.jpg"_s}));
        QVERIFY(PublishedCarInfo::fromData({}).imageUrls.isEmpty());
    }

    void publishedCarTexts()
    {
        // Model, licence time, range, transfer time and price are read from the nested
        // "carDetails" object. Numbers such as 6 and 1 come back as text.
        const PublishedCarInfo car = PublishedCarInfo::fromData(json(R"({
            "vinNum": "LSVAB4180E2123456", "cityName": "北京", "carColorName": "白色",
            "carDetails": {"modelName": "320Li", "licenceTime": "2015-06-01", "drivingRange": 6,
                           "transferTime": 1, "price": "18.5"},
            "configureIds": "10100000011", "name": "王先生", "phone": "13812345678", "sex": 1,
            "carContect": "一手车"})"));
        QCOMPARE(car.vinNum, u"LSVAB4180E2123456"_s);
        QCOMPARE(car.modelName, u"320Li"_s);
        QCOMPARE(car.licenceTime, u"2015-06-01"_s);
        QCOMPARE(car.cityName, u"北京"_s);
        QCOMPARE(car.drivingRange, u"6"_s);
        QCOMPARE(car.transferTime, u"1"_s);
        QCOMPARE(car.carColorName, u"白色"_s);
        QCOMPARE(car.price, u"18.5"_s);
        // "configureIds" has eleven characters, but only the first nine become flags.
        QCOMPARE(car.configureFlags.join(QString()), u"101000000"_s);
        QCOMPARE(car.name, u"王先生"_s);
        QCOMPARE(car.phone, u"13812345678"_s);
        QCOMPARE(car.sexIndex, 1);
        QCOMPARE(car.carContect, u"一手车"_s);
    }

    // Missing and 0 give index 0, the text "1" gives 1, and an out-of-range 5 falls back to 0.
    void sexSegment_data()
    {
        QTest::addColumn<QJsonValue>("sex");
        QTest::addColumn<int>("index");
        QTest::newRow("missing") << QJsonValue() << 0;
        QTest::newRow("0") << QJsonValue(0) << 0;
        QTest::newRow("1 as text") << QJsonValue(u"1"_s) << 1;
        QTest::newRow("5") << QJsonValue(5) << 0;
    }
    void sexSegment()
    {
        QFETCH(QJsonValue, sex);
        QFETCH(int, index);
        QJsonObject data;
        if (!sex.isUndefined())
            data.insert(u"sex"_s, sex);
        QCOMPARE(PublishedCarInfo::fromData(data).sexIndex, index);
    }
};

VELMORA_LOGIC_TEST_MAIN(UploadCarRowsTest)
#include "tst_upload_car_rows.moc"
