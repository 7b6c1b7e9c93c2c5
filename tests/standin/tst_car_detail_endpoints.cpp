/*
 * Each request goes over real HTTP. post sends a JSON body through a QNetworkAccessManager and
 * blocks until the reply ends, and client adds the path that StandinServer::clientPath gives an
 * endpoint. init resets the server before each test, so favourites and bookings made in one test
 * do not reach the next. The booking tests also read and set the server's PayableOrders and
 * PurchaseOrders directly to reach a paid deposit.
 */
#include "standin/StandinServer.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/endpoints/PurchaseOrders.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

// The stand-in's car detail, favourites and bookings, as the app talks to them.
class CarDetailEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // StandinFixture provides the server and the base URL that requests go to.
    StandinFixture standin;
    QNetworkAccessManager network;

    // The isFinished check covers a reply that finished before the spy was connected, which the
    // spy would never see. After 5 s post only warns, and an empty body parses to an empty object,
    // so the caller's comparison fails. deleteLater defers deletion to the event loop, so readAll
    // is still valid afterwards.
    QJsonObject post(const QString &path, const QJsonObject &params)
    {
        QNetworkRequest request(QUrl(standin.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        QNetworkReply *reply = network.post(request, QJsonDocument(params).toJson());
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(5000))
            qWarning("no answer from the stand-in");
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    QJsonObject client(const QString &endpoint, const QJsonObject &params)
    {
        return post(StandinServer::clientPath(endpoint), params);
    }

    QJsonObject carInfo(const QString &carId, const QString &mobileNo)
    {
        return client(u"carInfo"_s, {{u"id"_s, carId}, {u"mobileNo"_s, mobileNo}});
    }

    // A booking that passes every check. sex and payMentState are JSON numbers, and
    // bookingRefusals spoils one key at a time.
    static QJsonObject booking(const QString &carId, const QString &mobileNo)
    {
        return {{u"carId"_s, carId},       {u"name"_s, u"王小明"_s}, {u"sex"_s, 0}, {u"phoneNo"_s, u"13912345678"_s},
                {u"mobileNo"_s, mobileNo}, {u"payMentState"_s, 0}};
    }

private slots:
    // QTest runs init before each test function.
    void init() { standin.reset(); }

    // The detail shows the same car the list showed.
    void everyListedCarHasItsDetail()
    {
        // This asks for up to 100 cars of type 2 in one page. Requiring more than 10 keeps the
        // per-car loop from passing on a near-empty list.
        const QJsonObject list = client(u"carList"_s, {{u"pageno"_s, 1}, {u"pagesize"_s, 100}, {u"carType"_s, 2}});
        const QJsonArray cars = list.value(u"data"_s).toArray();
        QVERIFY(cars.size() > 10);
        for (const QJsonValue &value : cars) {
            const QJsonObject row = value.toObject();
            const QString carId = row.value(u"carid"_s).toString();
            const QJsonObject reply = carInfo(carId, QString());
            QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
            const QJsonObject data = reply.value(u"data"_s).toObject();
            const QJsonObject details = data.value(u"carDetails"_s).toObject();
            // These keys sit under carDetails in the detail but at the top of the list row. The
            // next group sits at the top level of both.
            for (const QString &key :
                 {u"brandName"_s, u"seriesName"_s, u"modelName"_s, u"licenceTime"_s, u"drivingRange"_s, u"price"_s})
                QCOMPARE(details.value(key), row.value(key));
            for (const QString &key : {u"carType"_s, u"bargainState"_s, u"fixedPrice"_s, u"cityId"_s, u"carColorname"_s,
                                       u"norBrandId"_s, u"norSeriesId"_s, u"norModelId"_s})
                QCOMPARE(data.value(key), row.value(key));
            QVERIFY(data.value(u"series_level_id"_s).toInt() >= 1);
            // configureIds is checked only for its length of nine characters.
            QCOMPARE(data.value(u"configureIds"_s).toString().size(), 9);
            const QJsonArray pictures = data.value(u"carPicList"_s).toArray();
            QVERIFY(!pictures.isEmpty());
            // The first picture's thumbnail must be the image the list showed.
            QCOMPARE(pictures.first().toObject().value(u"carbreviaryImage"_s), row.value(u"carImage"_s));
            // With no mobile number, no car counts as collected.
            QCOMPARE(data.value(u"collectState"_s), QJsonValue(0));
        }
        // An unknown car ID is refused with status "1".
        QCOMPARE(carInfo(u"999"_s, QString()).value(u"status"_s).toString(), u"1"_s);
    }

    void favouritesArePerUser()
    {
        const QString first = u"13800138000"_s;
        const QString second = u"13912345678"_s;
        // A favourite belongs to one mobile number and one car, so the other member, no member and
        // car 2 all see 0.
        QCOMPARE(client(u"collectCar"_s, {{u"id"_s, u"1"_s}, {u"mobileNo"_s, first}}).value(u"status"_s).toString(),
                 u"0"_s);
        QCOMPARE(carInfo(u"1"_s, first).value(u"data"_s).toObject().value(u"collectState"_s), QJsonValue(1));
        QCOMPARE(carInfo(u"1"_s, second).value(u"data"_s).toObject().value(u"collectState"_s), QJsonValue(0));
        QCOMPARE(carInfo(u"1"_s, QString()).value(u"data"_s).toObject().value(u"collectState"_s), QJsonValue(0));
        QCOMPARE(carInfo(u"2"_s, first).value(u"data"_s).toObject().value(u"collectState"_s), QJsonValue(0));

        // Cancelling as the second member succeeds with status "0" yet leaves the first member's
        // favourite in place.
        QCOMPARE(
            client(u"cancleCollectCar"_s, {{u"id"_s, u"1"_s}, {u"mobileNo"_s, second}}).value(u"status"_s).toString(),
            u"0"_s);
        QCOMPARE(carInfo(u"1"_s, first).value(u"data"_s).toObject().value(u"collectState"_s), QJsonValue(1));
        client(u"cancleCollectCar"_s, {{u"id"_s, u"1"_s}, {u"mobileNo"_s, first}});
        QCOMPARE(carInfo(u"1"_s, first).value(u"data"_s).toObject().value(u"collectState"_s), QJsonValue(0));

        // An empty mobile number gets the signed-out refusal, and an unknown car ID gets the
        // unknown-car refusal.
        QCOMPARE(client(u"collectCar"_s, {{u"id"_s, u"1"_s}, {u"mobileNo"_s, u""_s}}).value(u"info"_s).toString(),
                 u"请先登录"_s);
        QCOMPARE(client(u"collectCar"_s, {{u"id"_s, u"999"_s}, {u"mobileNo"_s, first}}).value(u"info"_s).toString(),
                 u"车辆不存在"_s);
    }

    // The deposit due is the stand-in's own: the car's series level × 1000 yuan.
    void bookingMakesAPayableDeposit()
    {
        const QString mobileNo = u"13912345678"_s;
        QJsonObject params = booking(u"4"_s, mobileNo);
        // The payMoney and series_level_id the client sends have no effect on the deposit. It
        // comes out at 300000 fen, which is 3000 yuan.
        params.insert(u"payMoney"_s, u"1"_s);
        params.insert(u"series_level_id"_s, 99);
        const QJsonObject reply = client(u"lineBookingBuyCar"_s, params);
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QString orderId = reply.value(u"data"_s).toObject().value(u"orderId"_s).toString();
        QVERIFY(!orderId.isEmpty());
        const std::optional<PayableOrder> order = PayableOrders::of(standin.server()).find(orderId);
        QVERIFY(order);
        QCOMPARE(order->mobileNo, mobileNo);
        // The deposit order has payType 2 and spends no coins.
        QCOMPARE(order->payType, 2);
        QCOMPARE(order->amountFen, qint64(300000));
        QCOMPARE(order->goldNum, 0);

        const QString prepay = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
        const QJsonObject pay{{u"mobileNo"_s, mobileNo},
                              {u"orderNo"_s, orderId},
                              {u"payMoney"_s, u"1"_s},
                              {u"payType"_s, 2},
                              {u"goldNum"_s, 0}};
        // A prepay naming 1 yuan is refused, and naming the due 3000 yuan is accepted.
        QCOMPARE(post(prepay, pay).value(u"status"_s).toString(), u"1"_s);
        QJsonObject due = pay;
        due.insert(u"payMoney"_s, u"3000"_s);
        QCOMPARE(post(prepay, due).value(u"status"_s).toString(), u"0"_s);
    }

    // One open booking of a car per member: booking again while its deposit is due is that
    // booking again; once the deposit is paid, a second booking (and deposit) is refused.
    void oneOpenBookingOfACar()
    {
        const QString mobileNo = u"13912345678"_s;
        // Each call sends the same valid booking of car 4 for the given member.
        const auto book = [this](const QString &user) { return client(u"lineBookingBuyCar"_s, booking(u"4"_s, user)); };
        const QString orderId = book(mobileNo).value(u"data"_s).toObject().value(u"orderId"_s).toString();
        QVERIFY(!orderId.isEmpty());
        // While the deposit is due, booking again returns the same order ID.
        QCOMPARE(book(mobileNo).value(u"data"_s).toObject().value(u"orderId"_s).toString(), orderId);

        // Both records are marked paid directly, which brings the booking to its paid state
        // without a payment request.
        PayableOrders::of(standin.server()).markPaid(orderId);
        PurchaseOrders::depositPaid(standin->state(), orderId);
        const QJsonObject again = book(mobileNo);
        QCOMPARE(again.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(again.value(u"info"_s).toString(), u"您已经预约过该车辆！"_s);
        // Another member may still book the same car and gets a new order ID.
        const QString other = book(u"13912340000"_s).value(u"data"_s).toObject().value(u"orderId"_s).toString();
        QVERIFY(!other.isEmpty() && other != orderId);
    }

    void bookingRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("info");
        QTest::newRow("signed out") << u"mobileNo"_s << QJsonValue(u""_s) << u"请先登录"_s;
        QTest::newRow("unknown car") << u"carId"_s << QJsonValue(u"999"_s) << u"车辆不存在"_s;
        QTest::newRow("no name") << u"name"_s << QJsonValue(u" "_s) << u"请填写联系人姓名"_s;
        QTest::newRow("not a mobile number")
            << u"phoneNo"_s << QJsonValue(u"0516-88232088"_s) << u"联系号码格式不正确"_s;
        QTest::newRow("sex as text") << u"sex"_s << QJsonValue(u"0"_s) << u"参数错误"_s;
        QTest::newRow("payment state missing") << u"payMentState"_s << QJsonValue() << u"参数错误"_s;
        // 1e308, -1 and 0.5 are all JSON numbers yet are refused, so being numeric is not enough.
        QTest::newRow("sex out of range") << u"sex"_s << QJsonValue(1e308) << u"参数错误"_s;
        QTest::newRow("payment state below zero") << u"payMentState"_s << QJsonValue(-1) << u"参数错误"_s;
        QTest::newRow("payment state a fraction") << u"payMentState"_s << QJsonValue(0.5) << u"参数错误"_s;
    }

    void bookingRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, info);
        QJsonObject params = booking(u"4"_s, u"13800138000"_s);
        // An undefined QJsonValue means the key is removed rather than replaced.
        if (value.isUndefined())
            params.remove(key);
        else
            params.insert(key, value);
        const QJsonObject reply = client(u"lineBookingBuyCar"_s, params);
        // Every refusal answers with status "1" and the row's info text.
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), info);
    }
};

VELMORA_TEST_MAIN(CarDetailEndpointsTest)
#include "tst_car_detail_endpoints.moc"
