/*
 * Checks how VMCarListRow::fromRecord turns one JSON car record into a row's display texts, and
 * how VMCarListReformer::reformData turns a reply's data array into rows. describe flattens a row
 * into a map keyed by label and puts the marker in place of each text whose hidden flag is set. A
 * data row therefore lists only the labels it cares about, and the rest go unchecked. Records give
 * the same field as a string or a number, and a value of the wrong kind must leave its text empty
 * rather than fail.
 */
#include "market/VMCarListReformer.h"
#include "market/VMCarListRow.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Stands for any text whose hidden flag is set, so visibility and text are checked as one value.
const QString hidden = u"<hidden>"_s;

QString shown(const QString &text, bool isHidden)
{
    return isHidden ? hidden : text;
}

// What a row shows, by label; hidden labels read "<hidden>".
QVariantMap describe(const VMCarListRow &row)
{
    // The keys are the names used in the expected maps, not the member names: carImage is
    // carImageUrl, and caption is priviousPriceCaption.
    return {
        {u"carId"_s, row.carId},
        {u"commission"_s, row.commission},
        {u"carImage"_s, row.carImageUrl},
        {u"carBrand"_s, row.carBrand},
        {u"carModel"_s, row.carModel},
        {u"carPrice"_s, row.carPrice},
        {u"miles"_s, shown(row.miles, row.milesHidden)},
        {u"carCardDate"_s, shown(row.carCardDate, row.carCardDateHidden)},
        {u"carType"_s, row.carType},
        {u"caption"_s, row.priviousPriceCaption},
        {u"priviousPrice"_s, shown(row.priviousPrice, row.priviousPriceHidden)},
        {u"priceMark"_s, shown(row.priceMark, row.priceMarkHidden)},
        {u"specialMark"_s, shown(row.specialMark, row.specialMarkHidden)},
    };
}

// Gives an empty object when the text is not a JSON object, so a mistyped record shows up as an
// all-empty row.
QJsonObject record(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class CarListRowTest : public QObject
{
    Q_OBJECT

private slots:
    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QVariantMap>("expected");

        // Brand and series are joined with a space, the price and range get 万 and 万公里, and the
        // commission is wrapped as 佣金5000元. An empty fixedPrice hides the second price. In these
        // rows both marks show only where specialOfferState is 1, so bargainState 1 shows nothing
        // here.
        QTest::newRow("used car without a second price")
            << record(R"({"carid": "7", "commission": 5000, "carImage": "/images/a.png", "brandName": "大众",
                          "seriesName": "朗逸", "modelName": "2023款 1.5L 自动新逸版", "drivingRange": 3.2,
                          "price": 8.5, "fixedPrice": "", "licenceTime": "2019-05", "carType": 1,
                          "specialOfferState": 0, "bargainState": 1})")
            << QVariantMap{{u"carId"_s, u"7"_s},
                           {u"commission"_s, u"佣金5000元"_s},
                           {u"carImage"_s, u"/images/a.png"_s},
                           {u"carBrand"_s, u"大众 朗逸"_s},
                           {u"carModel"_s, u"2023款 1.5L 自动新逸版"_s},
                           {u"carPrice"_s, u"8.5万"_s},
                           {u"miles"_s, u"3.2万公里"_s},
                           {u"carCardDate"_s, u"2019-05"_s},
                           {u"carType"_s, u"二手车"_s},
                           {u"caption"_s, u"上牌价"_s},
                           {u"priviousPrice"_s, hidden},
                           {u"priceMark"_s, hidden},
                           {u"specialMark"_s, hidden}};
        // Every field given as a string must read as its number would. The leading brand is
        // removed from 宝马3系, giving 宝马 3系. With an offer, bargainState 1 shows 可议价 and a used car
        // shows 特价车.
        QTest::newRow("used special offer, negotiable, brand in the series name")
            << record(R"({"carid": 12, "commission": "300", "brandName": "宝马", "seriesName": "宝马3系",
                          "modelName": "2023款 320Li M运动套装", "drivingRange": "6", "price": "21.8",
                          "fixedPrice": "32.5", "licenceTime": "2018-11", "carType": "1",
                          "specialOfferState": "1", "bargainState": "1"})")
            << QVariantMap{{u"carId"_s, u"12"_s},
                           {u"commission"_s, u"佣金300元"_s},
                           {u"carBrand"_s, u"宝马 3系"_s},
                           {u"carPrice"_s, u"21.8万"_s},
                           {u"miles"_s, u"6万公里"_s},
                           {u"caption"_s, u"上牌价"_s},
                           {u"priviousPrice"_s, u"32.5万"_s},
                           {u"priceMark"_s, u"可议价"_s},
                           {u"specialMark"_s, u"特价车"_s}};
        // A new car hides miles and card date and has an empty caption. With an offer,
        // bargainState 0 shows 一口价 and a new car shows 团购车.
        QTest::newRow("new car group buy as text kind")
            << record(R"({"carid": "3", "brandName": "丰田", "seriesName": "卡罗拉", "modelName": "2023款 1.5L 精英版",
                          "drivingRange": 0, "price": 11.98, "fixedPrice": "12.58", "licenceTime": "",
                          "carType": "0", "specialOfferState": 1, "bargainState": "0"})")
            << QVariantMap{
                   {u"carBrand"_s, u"丰田 卡罗拉"_s},  {u"carPrice"_s, u"11.98万"_s}, {u"miles"_s, hidden},
                   {u"carCardDate"_s, hidden},         {u"carType"_s, u"新车"_s},     {u"caption"_s, u""_s},
                   {u"priviousPrice"_s, u"12.58万"_s}, {u"priceMark"_s, u"一口价"_s}, {u"specialMark"_s, u"团购车"_s}};
        // A record with no fixedPrice key hides the second price, as an empty one does.
        QTest::newRow("new car without offer, no fixedPrice key")
            << record(R"({"carid": "4", "brandName": "本田", "seriesName": "雅阁", "price": 17,
                          "carType": 0, "specialOfferState": 0, "bargainState": 1})")
            << QVariantMap{{u"carBrand"_s, u"本田 雅阁"_s}, {u"carPrice"_s, u"17万"_s}, {u"carType"_s, u"新车"_s},
                           {u"priviousPrice"_s, hidden},    {u"priceMark"_s, hidden},   {u"specialMark"_s, hidden}};
        // Every occurrence of the brand is removed from the series name, not only the first. MINI
        // MINI COUNTRYMAN becomes two spaces and then COUNTRYMAN, and the joining space makes
        // three.
        QTest::newRow("brand twice in the series name")
            << record(R"({"brandName": "MINI", "seriesName": "MINI MINI COUNTRYMAN", "carType": 1})")
            << QVariantMap{{u"carBrand"_s, u"MINI   COUNTRYMAN"_s}};

        // The row any unusable record must give: all texts empty and the three optional labels
        // hidden. Miles and card date are empty here but not hidden, unlike the new-car row.
        const QVariantMap empty{{u"carId"_s, u""_s},       {u"commission"_s, u""_s},     {u"carImage"_s, u""_s},
                                {u"carBrand"_s, u""_s},    {u"carModel"_s, u""_s},       {u"carPrice"_s, u""_s},
                                {u"miles"_s, u""_s},       {u"carCardDate"_s, u""_s},    {u"carType"_s, u""_s},
                                {u"caption"_s, u""_s},     {u"priviousPrice"_s, hidden}, {u"priceMark"_s, hidden},
                                {u"specialMark"_s, hidden}};
        QTest::newRow("empty record") << QJsonObject() << empty;
        // Every field is of a kind fromRecord does not read. seriesName 3系 is a usable string, yet
        // with no usable brand the brand line stays empty.
        QTest::newRow("every value of the wrong kind")
            << record(R"({"carid": [], "commission": {}, "carImage": null, "brandName": true, "seriesName": "3系",
                          "modelName": [1], "drivingRange": null, "price": {"a": 1}, "fixedPrice": [],
                          "licenceTime": false, "carType": "new", "specialOfferState": [], "bargainState": {}})")
            << empty;
    }

    void rowTexts()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QVariantMap, expected);
        const QVariantMap row = describe(VMCarListRow::fromRecord(record));
        // Comparing "key: text" strings puts the label into the failure message.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(u"%1: %2"_s.arg(it.key(), row.value(it.key()).toString()),
                     u"%1: %2"_s.arg(it.key(), it->toString()));
    }

    void rowsOfAReply()
    {
        const VMCarListReformer reformer;
        // A reply without data, with data that is an object instead of an array, or with an empty
        // array gives no rows.
        QCOMPARE(reformer.reformData({{u"status"_s, u"0"_s}}).size(), 0);
        QCOMPARE(reformer.reformData({{u"data"_s, QJsonObject{{u"carid"_s, u"1"_s}}}}).size(), 0);
        QCOMPARE(reformer.reformData({{u"data"_s, QJsonArray()}}).size(), 0);

        // Elements that are no record still take their place, as empty rows.
        const ListRows rows = reformer.reformData(
            {{u"data"_s,
              QJsonArray{QJsonObject{{u"carid"_s, u"1"_s}}, 5, QJsonValue(), QJsonObject{{u"carid"_s, u"2"_s}}}}});
        // Four elements in, four rows out: the number 5 and the null become empty rows in their
        // own places.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(listRowAs<VMCarListRow>(rows.at(0))->carId, u"1"_s);
        QCOMPARE(listRowAs<VMCarListRow>(rows.at(1))->carId, QString());
        QCOMPARE(listRowAs<VMCarListRow>(rows.at(2))->carBrand, QString());
        QCOMPARE(listRowAs<VMCarListRow>(rows.at(3))->carId, u"2"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(CarListRowTest)
#include "tst_car_list_row.moc"
