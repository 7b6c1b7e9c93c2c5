/*
 * Checks how the two order reformers turn a server reply into list rows. VMOrderToBuyCellReformer
 * yields appointment rows and VMManagerOrderCellReformer yields brokerage rows, and both are read
 * as VMOrderToBuyRow. Each case builds a JSON order from usedCarOrder() with with()/without()
 * edits and wraps it with reply(). It then compares describe() of the single resulting row against
 * a map built from usedCarOfAStore() or a default row plus changes. The expected state texts,
 * prices, hidden fields, sections and heights are spelled out case by case, so the data tables act
 * as the rules each reformer keeps.
 */
#include "market/VMBuyCarOrderState.h"
#include "market/VMManagerOrderCellReformer.h"
#include "market/VMManagerOrderRow.h"
#include "market/VMOrderToBuyCellReformer.h"
#include "market/VMOrderToBuyRow.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Marks a field the row flags as hidden, so an expectation can tell a hidden field apart from one
// that is merely empty.
const QString hidden = u"<hidden>"_s;

// Turns the picture choice into text that can be compared; for Picture::Url the URL itself is
// returned, so expectations name the actual image address.
QString pictureText(const VMOrderToBuyRow &row)
{
    switch (row.picture) {
    case VMOrderToBuyRow::Picture::None:
        return u"none"_s;
    case VMOrderToBuyRow::Picture::Url:
        return row.carPicUrl;
    case VMOrderToBuyRow::Picture::Default:
        return u"default"_s;
    }
    return {};
}

// What a row shows: its labels, hidden ones as "<hidden>", and each section as
// "top header: name=value|name=value" (a trailing "-" where the line's separator is hidden).
QVariantMap describe(const VMOrderToBuyRow &row)
{
    // Each section is flattened to one string, so the whole row compares as one QVariantMap and a
    // failure points at the section that differs.
    QStringList sections;
    for (const OrderDetailSection &section : row.sections) {
        QStringList lines;
        for (const OrderDetailLine &line : section.lines)
            lines << line.name + u"="_s + line.value + (line.showLine ? QString() : u"-"_s);
        sections << u"%1 %2: %3"_s.arg(section.top).arg(section.header, lines.join(u"|"_s));
    }
    // cellHeight() is part of the description, so any change in the number of sections or lines
    // also shows up as a height mismatch.
    return {
        {u"Id"_s, row.Id},
        {u"carId"_s, row.carId},
        {u"orderId"_s, row.orderId},
        {u"level"_s, row.level},
        {u"orderState"_s, row.orderState},
        {u"createTime"_s, row.createTime},
        {u"carType"_s, row.carTypeText},
        {u"payState"_s, row.payStateText},
        {u"payType"_s, row.payTypeText},
        {u"brand"_s, row.carBrand},
        {u"model"_s, row.carModel},
        {u"price"_s, row.price},
        {u"commission"_s, row.commission},
        {u"cardDate"_s, row.cardDateHidden ? hidden : row.cardDate},
        {u"miles"_s, row.milesHidden ? hidden : row.miles},
        {u"picture"_s, pictureText(row)},
        {u"colour"_s, row.carColor.isValid() ? row.carColor.name() : u"clear"_s},
        {u"colourName"_s, row.carColorName},
        {u"sections"_s, sections},
        {u"height"_s, row.cellHeight()},
    };
}

QJsonObject record(const char *json)
{
    // Invalid JSON yields an empty object here, which the tables would then treat as a bare order.
    return QJsonDocument::fromJson(json).object();
}

QJsonObject reply(const QJsonObject &order)
{
    // Wraps one order as a reply with status "0" and a one-element data array;
    // ordersKeepTheirOrder shows the reformer also accepts a reply with no status key.
    return {{u"status"_s, u"0"_s}, {u"data"_s, QJsonArray{order}}};
}

// A used car of a store, booked by the user: every key set.
QJsonObject usedCarOrder()
{
    // Traced into usedCarOfAStore(): series_level_id "3" becomes level 3, price 8.5 becomes "￥
    // 8.5万" and drivingRange 3 becomes "3.0 万公里". carColorId is lowercased by QColor::name(). The
    // series name loses the brand prefix before being joined to the brand. type 0 with carPic
    // makes the picture a URL.
    return record(R"({"id": "o1", "carId": "c9", "series_level_id": "3", "createDate": "2026-05-01 10:00",
        "carType": 1, "orderState": 30, "payMentState": 0, "brandName": "大众", "seriesName": "大众朗逸",
        "modelName": "1.5L 自动", "price": 8.5, "carColorName": "白色", "carColorId": "#FF0000", "type": 0,
        "carPic": "http://h/p.png", "licenceTime": "2019-05", "drivingRange": 3, "commission": 800,
        "name": "李四", "phoneNo": "13900000000",
        "carStoreBean": {"carStoreName": "一号店", "carStoreAddress": "长街 1 号"},
        "merchantName": "王五", "merchantPhoneNo": "13800000000"})");
}

// Applies changes by insert, so existing keys are overwritten and a QJsonValue::Null change stays
// as a null member instead of removing the key; without() is the way to make a key absent.
QJsonObject with(QJsonObject order, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        order.insert(it.key(), it.value());
    return order;
}

QJsonObject without(QJsonObject order, const QString &key)
{
    order.remove(key);
    return order;
}

// Intention section for the appointment intentionKeys. Ages 1 and 3 give a range, maxMiles 999
// with minMiles 2 reads as open-ended, and the trailing "-" hides the last line's separator. Top
// 110 is that of a first section.
const QString intention = u"110 意向信息: 车龄区间=1 ~ 3年|里程区间=2万公里以上|价格区间=5 ~ 10万-"_s;
// Merchant section at top 110; where it follows another section, callers replace the first three
// characters with the new top.
const QString merchantAt110 = u"110 商家信息: 店铺名称=一号店|地址=长街 1 号|联系人=王五|联系电话=13800000000-"_s;

QVariantMap usedCarOfAStore()
{
    // Starting from a default row means that every key not inserted below is expected to keep the
    // default row's value.
    QVariantMap used = describe(VMOrderToBuyRow());
    // Height 302.0 is 120 for a row with no sections, plus 30 for one section and 4 lines of 38
    // each. The same rule, 30 per section plus 38 per line, gives every height and section top in
    // these tables.
    used.insert({{u"Id"_s, u"o1"_s},
                 {u"carId"_s, u"c9"_s},
                 {u"orderId"_s, u"o1"_s},
                 {u"level"_s, 3},
                 {u"orderState"_s, 30},
                 {u"createTime"_s, u"2026-05-01 10:00"_s},
                 {u"carType"_s, u"二手车"_s},
                 {u"payState"_s, u" 预约中 "_s},
                 {u"payType"_s, u"全款"_s},
                 {u"brand"_s, u"大众 朗逸"_s},
                 {u"model"_s, u"1.5L 自动"_s},
                 {u"price"_s, u"￥ 8.5万"_s},
                 {u"cardDate"_s, u"2019-05"_s},
                 {u"miles"_s, u"3.0 万公里"_s},
                 {u"picture"_s, u"http://h/p.png"_s},
                 {u"colour"_s, u"#ff0000"_s},
                 {u"colourName"_s, u"白色"_s},
                 {u"sections"_s, QStringList{merchantAt110}},
                 {u"height"_s, 302.0}});
    return used;
}

} // namespace

class OrderRowsTest : public QObject
{
    Q_OBJECT

private slots:
    // State codes map to texts padded with a space on each side. A numeric string is read like the
    // number. A code outside the table, null or an array gives an empty text.
    void stateTexts_data()
    {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("text");
        const QList<std::pair<int, QString>> table{
            {10, u"找车"_s},     {20, u"报价"_s},     {25, u"未付款"_s}, {30, u"预约中"_s}, {35, u"付尾款"_s},
            {40, u"收集资料"_s}, {50, u"等待放款"_s}, {60, u"付首付"_s}, {70, u"交车中"_s}, {100, u"完成"_s}};
        for (const auto &[code, text] : table)
            QTest::addRow("%d", code) << QJsonValue(code) << u" %1 "_s.arg(text);
        QTest::newRow("numeric text") << QJsonValue(u"25"_s) << u" 未付款 "_s;
        QTest::newRow("outside the table") << QJsonValue(15) << QString();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("wrong kind") << QJsonValue(QJsonArray{10}) << QString();
    }
    void stateTexts()
    {
        QFETCH(QJsonValue, code);
        QFETCH(QString, text);
        const QJsonObject order = with(usedCarOrder(), {{u"orderState"_s, code}});
        // The same order goes through both reformers, so they must share one state-text table and
        // each must yield exactly one row.
        for (const auto &rows : {VMOrderToBuyCellReformer().reformData(reply(order)),
                                 VMManagerOrderCellReformer().reformData(reply(order))}) {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(listRowAs<VMOrderToBuyRow>(rows.first())->payStateText, text);
        }
    }

    void appointmentRows_data()
    {
        QTest::addColumn<QJsonObject>("order");
        QTest::addColumn<QVariantMap>("expected");

        const QVariantMap used = usedCarOfAStore();
        QTest::newRow("used car of a store") << usedCarOrder() << used;

        // Code 10 replaces the price with "￥---万". drivingRange given as the text "3.6" still
        // formats with one decimal, and payMentState 1 switches the pay type to the loan text.
        QVariantMap finding = used;
        finding.insert({{u"orderState"_s, 10},
                        {u"payState"_s, u" 找车 "_s},
                        {u"price"_s, u"￥---万"_s},
                        {u"miles"_s, u"3.6 万公里"_s},
                        {u"payType"_s, u"贷款"_s}});
        QTest::newRow("finding a car: no price")
            << with(usedCarOrder(), {{u"orderState"_s, 10}, {u"drivingRange"_s, u"3.6"_s}, {u"payMentState"_s, 1}})
            << finding;

        // type 1 turns the order into an intention; the empty carStoreBean object removes the
        // merchant section that usedCarOrder() would otherwise produce.
        const QJsonObject intentionKeys{
            {u"type"_s, 1},       {u"minCarAge"_s, 1},     {u"maxCarAge"_s, 3}, {u"minMiles"_s, 2},
            {u"maxMiles"_s, 999}, {u"minPrice"_s, u"5"_s}, {u"maxPrice"_s, 10}, {u"carStoreBean"_s, QJsonObject()}};
        // Intentions show the default picture and hide the card date and mileage, even though the
        // order still carries carPic, licenceTime and drivingRange. Height 264 = 120 + 30 + 3 ×
        // 38.
        QVariantMap wish = used;
        wish.insert({{u"picture"_s, u"default"_s},
                     {u"cardDate"_s, hidden},
                     {u"miles"_s, hidden},
                     {u"sections"_s, QStringList{intention}},
                     {u"height"_s, 264.0}});
        QTest::newRow("used-car intention, empty store") << with(usedCarOrder(), intentionKeys) << wish;

        QVariantMap wishWithStore = wish;
        // The merchant section now follows the intention, so its top moves to 254 = 110 + 30 + 3 ×
        // 38 and the height grows to 446.
        wishWithStore.insert(u"sections"_s, QStringList{intention, QString(merchantAt110).replace(0, 3, u"254"_s)});
        wishWithStore.insert(u"height"_s, 446.0);
        QTest::newRow("used-car intention with a store")
            << with(with(usedCarOrder(), intentionKeys), {{u"carStoreBean"_s, usedCarOrder().value(u"carStoreBean"_s)}})
            << wishWithStore;

        QVariantMap openEnded = wish;
        // maxCarAge 9999 and maxPrice "9999" give open-ended ranges. Removing minMiles leaves the
        // mileage text empty, even though maxMiles is still 999.
        openEnded.insert(u"sections"_s, QStringList{u"110 意向信息: 车龄区间=2年以上|里程区间=|价格区间=5万以上-"_s});
        QTest::newRow("9999 bounds, a missing bound")
            << with(without(with(usedCarOrder(), intentionKeys), u"minMiles"_s),
                    {{u"minCarAge"_s, 2}, {u"maxCarAge"_s, 9999}, {u"maxPrice"_s, u"9999"_s}})
            << openEnded;

        // carType 0 shows the new-car text and gives no intention section even with type 1; the
        // null carStoreBean drops the merchant section, leaving the bare height of 120.
        QVariantMap newCar = used;
        newCar.insert({{u"carType"_s, u"新车"_s},
                       {u"cardDate"_s, hidden},
                       {u"miles"_s, hidden},
                       {u"picture"_s, u"default"_s},
                       {u"sections"_s, QStringList()},
                       {u"height"_s, 120.0}});
        QTest::newRow("new-car intention: no intention section")
            << with(usedCarOrder(), {{u"carType"_s, 0}, {u"type"_s, 1}, {u"carStoreBean"_s, QJsonValue::Null}})
            << newCar;

        // Values of the wrong JSON kind leave their fields at the default. The unknown carType 7
        // still shows the used-car text, and the price text "8.5" is formatted like a number. The
        // unparseable colour "#12" becomes white, and a string carStoreBean adds no section.
        QVariantMap strange = describe(VMOrderToBuyRow());
        strange.insert({{u"price"_s, u"￥ 8.5万"_s},
                        {u"carType"_s, u"二手车"_s},
                        {u"colour"_s, u"#ffffff"_s},
                        {u"height"_s, 120.0}});
        QTest::newRow("wrong kinds and unknown car type") << QJsonObject{{u"id"_s, QJsonArray{u"o"_s}},
                                                                         {u"carId"_s, QJsonValue::Null},
                                                                         {u"series_level_id"_s, u"x"_s},
                                                                         {u"createDate"_s, QJsonObject()},
                                                                         {u"carType"_s, 7},
                                                                         {u"orderState"_s, true},
                                                                         {u"payMentState"_s, u"?"_s},
                                                                         {u"brandName"_s, u"大众"_s},
                                                                         {u"seriesName"_s, QJsonValue::Null},
                                                                         {u"price"_s, u"8.5"_s},
                                                                         {u"carColorId"_s, u"#12"_s},
                                                                         {u"type"_s, 0},
                                                                         {u"carPic"_s, u"http://h/p.png"_s},
                                                                         {u"carStoreBean"_s, u"一号店"_s}}
                                                          << strange;
    }
    void appointmentRows()
    {
        QFETCH(QJsonObject, order);
        QFETCH(QVariantMap, expected);
        const ListRows rows = VMOrderToBuyCellReformer().reformData(reply(order));
        QCOMPARE(rows.size(), 1);
        const auto *row = listRowAs<VMOrderToBuyRow>(rows.first());
        QVERIFY(row);
        QCOMPARE(row->cellKind(), u"VMOrderToBuyCell"_s);
        // Appointment rows report that they are not brokerage; brokerageRows asserts the opposite
        // for the other reformer.
        QVERIFY(!row->isBrokerage());
        QCOMPARE(describe(*row), expected);
    }

    void brokerageRows_data()
    {
        QTest::addColumn<QJsonObject>("order");
        QTest::addColumn<QVariantMap>("expected");

        // Buyer section built from name and phoneNo; it comes first in every brokerage row and has
        // 2 lines, so it is 30 + 2 × 38 = 106 high.
        const QString buyer = u"110 购车人信息: 购车人=李四|购车人电话=13900000000-"_s;
        // Brokerage rows leave orderId empty, prefix the commission and show drivingRange as a
        // whole number. The merchant section follows the buyer at 110 + 106 = 216, and the height
        // is 120 + 106 + 182 = 408.
        QVariantMap used = usedCarOfAStore();
        used.insert({{u"orderId"_s, QString()},
                     {u"commission"_s, u"佣金 800元"_s},
                     {u"miles"_s, u"3"_s},
                     {u"sections"_s, QStringList{buyer, QString(merchantAt110).replace(0, 3, u"216"_s)}},
                     {u"height"_s, 408.0}});
        QTest::newRow("used car of a store") << usedCarOrder() << used;

        // Unlike appointment rows, code 10 keeps the price here, and drivingRange 3.6 is rounded
        // to "4".
        QVariantMap finding = used;
        finding.insert(
            {{u"orderState"_s, 10}, {u"payState"_s, u" 找车 "_s}, {u"price"_s, u"￥ 8.5万"_s}, {u"miles"_s, u"4"_s}});
        QTest::newRow("finding a car keeps its price")
            << with(usedCarOrder(), {{u"orderState"_s, 10}, {u"drivingRange"_s, 3.6}}) << finding;

        const QJsonObject intentionKeys{{u"type"_s, 1},      {u"orderState"_s, 20}, {u"minCarAge"_s, 1},
                                        {u"maxCarAge"_s, 3}, {u"minMiles"_s, 2},    {u"maxMiles"_s, 999},
                                        {u"minPrice"_s, 5},  {u"maxPrice"_s, 10}};
        // At state 20 the price and commission show "-". The intention sits at 216 with its last
        // separator shown (hence chopped), the merchant at 216 + 144 = 360, and the height is 120
        // + 106 + 144 + 182 = 552.
        QVariantMap wish = used;
        wish.insert({{u"orderState"_s, 20},
                     {u"payState"_s, u" 报价 "_s},
                     {u"price"_s, u"￥-万"_s},
                     {u"commission"_s, u"佣金 -元"_s},
                     {u"picture"_s, u"default"_s},
                     {u"cardDate"_s, hidden},
                     {u"miles"_s, hidden},
                     {u"sections"_s,
                      QStringList{buyer, QString(intention).replace(0, 3, u"216"_s).chopped(1),
                                  QString(merchantAt110).replace(0, 3, u"360"_s)}},
                     {u"height"_s, 552.0}});
        QTest::newRow("used-car intention, unpriced") << with(usedCarOrder(), intentionKeys) << wish;

        // Moving the same intention to state 25 brings the price and commission back, while the
        // sections and height stay the same.
        QVariantMap priced = wish;
        priced.insert({{u"orderState"_s, 25},
                       {u"payState"_s, u" 未付款 "_s},
                       {u"price"_s, u"￥ 8.5万"_s},
                       {u"commission"_s, u"佣金 800元"_s}});
        QTest::newRow("used-car intention, priced")
            << with(with(usedCarOrder(), intentionKeys), {{u"orderState"_s, 25}}) << priced;

        // A new car at state 20 has no intention section, and the empty store object removes the
        // merchant, leaving only the buyer: 120 + 106 = 226.
        QVariantMap newCar = used;
        newCar.insert({{u"orderState"_s, 20},
                       {u"payState"_s, u" 报价 "_s},
                       {u"carType"_s, u"新车"_s},
                       {u"price"_s, u"￥-万"_s},
                       {u"commission"_s, u"佣金 -元"_s},
                       {u"picture"_s, u"default"_s},
                       {u"cardDate"_s, hidden},
                       {u"miles"_s, hidden},
                       {u"sections"_s, QStringList{buyer}},
                       {u"height"_s, 226.0}});
        QTest::newRow("new-car intention, no store")
            << with(usedCarOrder(),
                    {{u"carType"_s, 0}, {u"type"_s, 1}, {u"orderState"_s, 20}, {u"carStoreBean"_s, QJsonObject()}})
            << newCar;

        // Even an empty object yields one row, with the buyer section's names, empty values and
        // the default picture.
        QVariantMap bare = describe(VMOrderToBuyRow());
        bare.insert({{u"picture"_s, u"default"_s},
                     {u"sections"_s, QStringList{u"110 购车人信息: 购车人=|购车人电话=-"_s}},
                     {u"height"_s, 226.0}});
        QTest::newRow("empty order") << QJsonObject() << bare;
    }
    void brokerageRows()
    {
        QFETCH(QJsonObject, order);
        QFETCH(QVariantMap, expected);
        const ListRows rows = VMManagerOrderCellReformer().reformData(reply(order));
        QCOMPARE(rows.size(), 1);
        const auto *row = listRowAs<VMManagerOrderRow>(rows.first());
        QVERIFY(row);
        QCOMPARE(row->cellKind(), u"VMManagerOrderCell"_s);
        QVERIFY(row->isBrokerage());
        // For brokerage rows, tradeNumber() gives the same value as Id.
        QCOMPARE(row->tradeNumber(), row->Id);
        QCOMPARE(describe(*row), expected);
    }

    // Each reply lacks a usable data array: it is empty, missing, or an object in its place. Both
    // reformers must return no rows.
    void repliesWithoutOrders_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("empty data") << QJsonObject{{u"status"_s, u"0"_s}, {u"data"_s, QJsonArray()}};
        QTest::newRow("no data") << QJsonObject{{u"status"_s, u"0"_s}};
        QTest::newRow("data not a list") << QJsonObject{{u"status"_s, u"0"_s}, {u"data"_s, QJsonObject()}};
    }
    void repliesWithoutOrders()
    {
        QFETCH(QJsonObject, reply);
        QVERIFY(VMOrderToBuyCellReformer().reformData(reply).isEmpty());
        QVERIFY(VMManagerOrderCellReformer().reformData(reply).isEmpty());
    }

    void ordersKeepTheirOrder()
    {
        QJsonArray orders;
        for (int i = 0; i < 3; ++i)
            orders.append(with(usedCarOrder(), {{u"id"_s, QString::number(i)}}));
        // There is no status key here, and the three rows still come back in the order of the data
        // array.
        const ListRows rows = VMOrderToBuyCellReformer().reformData({{u"data"_s, orders}});
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(listRowAs<VMOrderToBuyRow>(rows.at(i))->Id, QString::number(i));
    }
};

VELMORA_LOGIC_TEST_MAIN(OrderRowsTest)
#include "tst_order_rows.moc"
