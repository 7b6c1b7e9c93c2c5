#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The member's mobileNo, sent with each order and used to page that member's lists.
const QString member = u"13800138000"_s;
const QString prepay = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;

// The form as the new-car order screen sends it: 朗逸 2023款 1.5L 自动新逸版 (16 / 65 / 134).
QJsonObject newCarForm()
{
    // Ids are strings, while sex and payMentState are numbers. refusedForms shows that sending the
    // other JSON type for either is refused with 参数错误.
    return {{u"norModelId"_s, u"134"_s},
            {u"norSeriesId"_s, u"65"_s},
            {u"norBrandId"_s, u"16"_s},
            {u"name"_s, u"赵刚"_s},
            {u"phoneNo"_s, u"13912340001"_s},
            {u"mobileNo"_s, member},
            {u"sex"_s, 0},
            {u"payMentState"_s, 0},
            {u"carColorId"_s, u"2"_s},
            {u"interiorColorId"_s, u"51"_s},
            {u"expectPrice"_s, u"9.5"_s}};
}

// The form with `changes`; a null takes the key away.
QJsonObject with(QJsonObject form, const QJsonObject &changes)
{
    // Replaces or adds each changed key, and removes it when the value is null. An empty string
    // stays in the form as a value, which is how rows blank out a field rather than drop it.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.value().isNull())
            form.remove(it.key());
        else
            form.insert(it.key(), it.value());
    }
    return form;
}

} // namespace

// The stand-in's purchase orders: colours and stock per model, the six ways to create an
// order, each listed by its own list, and the deposit it prices itself.
class PurchaseOrderEndpointsTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    StandinClient client{standin};

    // Reads only page 1 with 20 rows; an order not found there yields an empty object, whose
    // missing fields then fail the callers' comparisons.
    QJsonObject listed(const QString &endpoint, const QString &orderId)
    {
        const QJsonArray rows = client.list(endpoint, {{u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
        for (const QJsonValue &row : rows) {
            if (row.toObject().value(u"id"_s).toString() == orderId)
                return row.toObject();
        }
        return {};
    }

private slots:
    void init() { standin.reset(); }

    // Sorts colours by type: CS goes to the body set, any other type to interior. Each rgb must be
    // # plus six characters. A repeated request must return the same list, and an unknown model
    // returns only an info text.
    void coloursOfAModel()
    {
        const QJsonArray colours = client.list(u"carColorList"_s, {{u"modelId"_s, u"134"_s}});
        QSet<int> body;
        QSet<int> interior;
        for (const QJsonValue &value : colours) {
            const QJsonObject colour = value.toObject();
            QVERIFY(colour.value(u"rgb"_s).toString().startsWith(u'#'));
            QCOMPARE(colour.value(u"rgb"_s).toString().size(), 7);
            QVERIFY(!colour.value(u"name"_s).toString().isEmpty());
            (colour.value(u"type"_s).toString() == u"CS"_s ? body : interior)
                .insert(colour.value(u"id"_s).toString().toInt());
        }
        // Ids of the app's colour database: body 1 to 16, interior 51 to 57.
        QVERIFY(body.size() >= 4 && interior.size() >= 2);
        for (const int id : body)
            QVERIFY(id >= 1 && id <= 16);
        for (const int id : interior)
            QVERIFY(id >= 51 && id <= 57);
        // Asking twice for the same model must give an identical list, in the same order.
        QCOMPARE(client.list(u"carColorList"_s, {{u"modelId"_s, u"134"_s}}), colours);
        QCOMPARE(client.post(u"carColorList"_s, {{u"modelId"_s, u"99999"_s}}).value(u"info"_s).toString(),
                 u"车型不存在"_s);
    }

    // Columns: the model, the car ids expected in page order, and the guide price and series level
    // sent with every page.
    void stockCarsOfAModel_data()
    {
        QTest::addColumn<QString>("modelId");
        QTest::addColumn<QStringList>("carIds");
        QTest::addColumn<double>("guidePrice");
        QTest::addColumn<int>("level");
        QTest::newRow("two dealers hold it") << u"39"_s << QStringList{u"6"_s, u"36"_s} << 34.44 << 3;
        QTest::newRow("one dealer") << u"50"_s << QStringList{u"3"_s} << 22.49 << 2;
        QTest::newRow("none in stock") << u"134"_s << QStringList() << 9.99 << 1;
    }

    void stockCarsOfAModel()
    {
        QFETCH(QString, modelId);
        QFETCH(QStringList, carIds);
        QFETCH(double, guidePrice);
        QFETCH(int, level);
        QStringList found;
        for (int page = 1; page <= 3; ++page) {
            const QJsonObject reply =
                client.post(u"checkCarState"_s, {{u"modelId"_s, modelId}, {u"pageno"_s, page}, {u"pagesize"_s, 1}});
            const QJsonObject data = reply.value(u"data"_s).toObject();
            QCOMPARE(data.value(u"guidPrice"_s).toDouble(), guidePrice);
            QCOMPARE(data.value(u"series_level_id"_s), QJsonValue(level));
            const QJsonArray beans = data.value(u"checkCarBeans"_s).toArray();
            QVERIFY(beans.size() <= 1);
            for (const QJsonValue &value : beans) {
                const QJsonObject bean = value.toObject();
                for (const QString &key : {u"carId"_s, u"merchantName"_s, u"commission"_s, u"minPrice"_s,
                                           u"carColorId"_s, u"carColorname"_s})
                    QVERIFY2(!bean.value(key).toString().isEmpty(), qPrintable(key));
                found.append(bean.value(u"carId"_s).toString());
            }
        }
        QCOMPARE(found, carIds);
    }

    // Each road of the forms lands in the list the app reads it from, in its first state.
    void createdOrdersAreListed_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QJsonObject>("form");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("orderState");
        QTest::addColumn<QString>("carId");
        QTest::addColumn<int>("carType");
        const QJsonObject usedWish{{u"minCarAge"_s, 2},  {u"maxCarAge"_s, 5}, {u"minMiles"_s, 10},
                                   {u"maxMiles"_s, 999}, {u"minPrice"_s, 0},  {u"maxPrice"_s, 10}};
        // The listed used car takes its ranges as strings, while the used wishes below send the
        // same kind of range as numbers.
        const QJsonObject usedCarTexts{{u"minCarAge"_s, u"0"_s}, {u"maxCarAge"_s, u"2"_s}, {u"minMiles"_s, u"0"_s},
                                       {u"maxMiles"_s, u"5"_s},  {u"minPrice"_s, u"0"_s},  {u"maxPrice"_s, u"10"_s}};
        // 本田 雅阁 旗舰版 (6 / 23 / 50): car 3 in stock; 宝马3系 330Li (4 / 12 / 27): used car 4.
        const QJsonObject stockCar = with(newCarForm(),
                                          {{u"norModelId"_s, u"50"_s},
                                           {u"norSeriesId"_s, u"23"_s},
                                           {u"norBrandId"_s, u"6"_s},
                                           {u"carColorId"_s, u""_s},
                                           {u"interiorColorId"_s, u""_s},
                                           {u"carId"_s, u"3"_s}});
        const QJsonObject usedCar = with(with(newCarForm(), usedCarTexts),
                                         {{u"norModelId"_s, u"27"_s},
                                          {u"norSeriesId"_s, u"12"_s},
                                          {u"norBrandId"_s, u"4"_s},
                                          {u"carColorId"_s, u""_s},
                                          {u"interiorColorId"_s, u""_s},
                                          {u"carId"_s, u"4"_s}});
        QTest::newRow("new, stock car") << u"createNewBuyCary"_s << stockCar << u"newCarBuyOrderList"_s << 25 << u"3"_s
                                        << 0;
        QTest::newRow("new, no stock") << u"createNewBuyCarn"_s << newCarForm() << u"newCarBuyOrderList"_s << 20
                                       << QString() << 0;
        QTest::newRow("new, own wish") << u"createPersonalNewBuyCarn"_s << newCarForm() << u"appointmentOrderList"_s
                                       << 20 << QString() << 0;
        QTest::newRow("used, listed car")
            << u"createOldBuyCary"_s << usedCar << u"oldCarBuyOrderList"_s << 25 << u"4"_s << 1;
        QTest::newRow("used, wanted model")
            << u"createOldBuyCarn"_s << with(newCarForm(), usedWish) << u"oldCarBuyOrderList"_s << 10 << QString() << 1;
        QTest::newRow("used, own wish") << u"createPersonalOldBuyCarn"_s << with(newCarForm(), usedWish)
                                        << u"appointmentOrderList"_s << 10 << QString() << 1;
    }

    // type is 1 when no car is named and 0 otherwise. For carless orders, modelName, price and
    // carColorName come from model 134, expectPrice 9.5 and colour 2. Only state-20 orders get
    // quotes at once: three of them.
    void createdOrdersAreListed()
    {
        QFETCH(QString, endpoint);
        QFETCH(QJsonObject, form);
        QFETCH(QString, list);
        QFETCH(int, orderState);
        QFETCH(QString, carId);
        QFETCH(int, carType);
        const QJsonObject reply = client.post(endpoint, form);
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QString orderId = reply.value(u"data"_s).toObject().value(u"orderId"_s).toString();
        QVERIFY(!orderId.isEmpty());

        const QJsonObject row = listed(list, orderId);
        QCOMPARE(row.value(u"orderState"_s), QJsonValue(orderState));
        QCOMPARE(row.value(u"carId"_s).toString(), carId);
        QCOMPARE(row.value(u"carType"_s), QJsonValue(carType));
        QCOMPARE(row.value(u"type"_s), QJsonValue(carId.isEmpty() ? 1 : 0));
        QCOMPARE(row.value(u"norModelId"_s), form.value(u"norModelId"_s));
        QCOMPARE(row.value(u"name"_s), form.value(u"name"_s));
        QCOMPARE(row.value(u"phoneNo"_s), form.value(u"phoneNo"_s));
        if (carId.isEmpty()) {
            QCOMPARE(row.value(u"modelName"_s).toString(), u"2023款 1.5L 自动新逸版"_s);
            QCOMPARE(row.value(u"price"_s).toDouble(), 9.5);
            QCOMPARE(row.value(u"carColorName"_s).toString(), u"黑色"_s);
        }
        // The used wishes' maxMiles of 999 comes back as the number it was sent as.
        if (carType == 1 && carId.isEmpty())
            QCOMPARE(row.value(u"maxMiles"_s), QJsonValue(999));
        // A new model is quoted at once; its quotes are listed for the order.
        const QJsonArray quotes = client.list(u"newCarOrderQuoteList"_s, {{u"id"_s, orderId}, {u"mobileNo"_s, member}});
        QCOMPARE(quotes.size(), orderState == 20 ? 3 : 0);
    }

    // The deposit of an order for a car is the series level × 1000 yuan, whatever is offered.
    void depositOfTheStandInsOwnAmount_data()
    {
        // The order is on model 50 with car 3, series level 2, so its deposit is 2 × 1000 = 2000
        // yuan. "2000.00" passes, while 224900 (the guide price 22.49 in yuan) and 3000 are
        // refused. payType 0 does not fit a car order, and 2.3 is not an integer type.
        QTest::addColumn<QString>("payMoney");
        QTest::addColumn<QJsonValue>("payType");
        QTest::addColumn<QString>("info");
        QTest::newRow("level 2") << u"2000.00"_s << QJsonValue(2) << u"成功"_s;
        QTest::newRow("the guide price") << u"224900"_s << QJsonValue(2) << u"支付金额不符"_s;
        QTest::newRow("level 3") << u"3000"_s << QJsonValue(2) << u"支付金额不符"_s;
        QTest::newRow("wash payment") << u"2000"_s << QJsonValue(0) << u"订单信息不符"_s;
        QTest::newRow("a fraction of a type") << u"2000"_s << QJsonValue(2.3) << u"参数错误"_s;
    }

    void depositOfTheStandInsOwnAmount()
    {
        QFETCH(QString, payMoney);
        QFETCH(QJsonValue, payType);
        QFETCH(QString, info);
        const QJsonObject form = with(
            newCarForm(),
            {{u"norModelId"_s, u"50"_s}, {u"norSeriesId"_s, u"23"_s}, {u"norBrandId"_s, u"6"_s}, {u"carId"_s, u"3"_s}});
        const QString orderId =
            client.post(u"createNewBuyCary"_s, form).value(u"data"_s).toObject().value(u"orderId"_s).toString();
        // The deposit is asked for through the prepay path, with no gold and the member who made
        // the order.
        const QJsonObject reply = client.post(prepay,
                                              {{u"mobileNo"_s, member},
                                               {u"orderNo"_s, orderId},
                                               {u"payMoney"_s, payMoney},
                                               {u"payType"_s, payType},
                                               {u"goldNum"_s, 0}});
        QCOMPARE(reply.value(u"info"_s).toString(), info);
    }

    // Each row changes only one or two fields of newCarForm, so every refusal names the single
    // check that failed.
    void refusedForms_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("info");
        QTest::newRow("signed out") << u"createNewBuyCarn"_s << QJsonObject{{u"mobileNo"_s, u""_s}} << u"请先登录"_s;
        QTest::newRow("no model") << u"createNewBuyCarn"_s << QJsonObject{{u"norModelId"_s, u""_s}} << u"请选择车型"_s;
        QTest::newRow("model of another series")
            << u"createNewBuyCarn"_s << QJsonObject{{u"norSeriesId"_s, u"66"_s}} << u"车型信息不符"_s;
        // A name of one space counts as no name.
        QTest::newRow("no name") << u"createNewBuyCarn"_s << QJsonObject{{u"name"_s, u" "_s}}
                                 << u"请填写购车客户姓名"_s;
        QTest::newRow("no phone") << u"createNewBuyCarn"_s << QJsonObject{{u"phoneNo"_s, u""_s}}
                                  << u"联系电话格式不正确"_s;
        QTest::newRow("price not a number")
            << u"createNewBuyCarn"_s << QJsonObject{{u"expectPrice"_s, u"十万"_s}} << u"期望价格格式不正确"_s;
        // 51 is an interior colour id sent as the body colour.
        QTest::newRow("unknown colour") << u"createNewBuyCarn"_s << QJsonObject{{u"carColorId"_s, u"51"_s}}
                                        << u"颜色不存在"_s;
        QTest::newRow("sex as text") << u"createNewBuyCarn"_s << QJsonObject{{u"sex"_s, u"0"_s}} << u"参数错误"_s;
        QTest::newRow("sex out of range") << u"createNewBuyCarn"_s << QJsonObject{{u"sex"_s, 1e308}} << u"参数错误"_s;
        QTest::newRow("payment state -1")
            << u"createNewBuyCarn"_s << QJsonObject{{u"payMentState"_s, -1}} << u"参数错误"_s;
        QTest::newRow("ids as numbers") << u"createNewBuyCarn"_s << QJsonObject{{u"norModelId"_s, 134}}
                                        << u"参数错误"_s;
        QTest::newRow("key missing") << u"createNewBuyCarn"_s << QJsonObject{{u"interiorColorId"_s, QJsonValue()}}
                                     << u"参数错误"_s;
        // Car 3 belongs to model 50, while the unchanged form names model 134.
        QTest::newRow("stock car of another model")
            << u"createNewBuyCary"_s << QJsonObject{{u"carId"_s, u"3"_s}} << u"车辆信息不符"_s;
        QTest::newRow("a used car as stock")
            << u"createNewBuyCary"_s << QJsonObject{{u"carId"_s, u"1"_s}, {u"norModelId"_s, u"136"_s}}
            << u"车辆信息不符"_s;
        QTest::newRow("no such car") << u"createOldBuyCary"_s << QJsonObject{{u"carId"_s, u"999"_s}}
                                     << u"车辆信息不符"_s;
        // newCarForm has no range keys, so a used wish with no changes lacks every range.
        QTest::newRow("ranges missing") << u"createOldBuyCarn"_s << QJsonObject() << u"区间参数错误"_s;
        QTest::newRow("range upside down") << u"createPersonalOldBuyCarn"_s
                                           << QJsonObject{{u"minCarAge"_s, 5}, {u"maxCarAge"_s, 2}, {u"minMiles"_s, 0},
                                                          {u"maxMiles"_s, 5},  {u"minPrice"_s, 0},  {u"maxPrice"_s, 10}}
                                           << u"区间参数错误"_s;
    }

    // A refusal is status "1" with the info text and no data key at all.
    void refusedForms()
    {
        QFETCH(QString, endpoint);
        QFETCH(QJsonObject, changes);
        QFETCH(QString, info);
        const QJsonObject reply = client.post(endpoint, with(newCarForm(), changes));
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), info);
        QVERIFY(!reply.contains(u"data"_s));
    }
};

VELMORA_TEST_MAIN(PurchaseOrderEndpointsTest)
#include "tst_purchase_order_endpoints.moc"
