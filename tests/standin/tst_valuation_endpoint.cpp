#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// The defaults form one valid request; tests copy it and change a single field.
struct Car
{
    QString modelId = u"100136"_s; // 朗逸 280TSI in the service's numbering
    // The date is counted back from today, so the car stays three years old whenever the tests
    // run.
    QString regDate = QDate::currentDate().addYears(-3).toString(u"yyyy-MM"_s);
    QString mile = u"4.5"_s;
    QString zone = u"76"_s; // 徐州市
};

} // namespace

// The stand-in valuation service: GET /service/getUsedCarPrice, "1" for success.
class ValuationEndpointTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    StandinClient client{standin};

    // Adds one query item per field and GETs the result. The fully encoded form keeps & and =
    // inside their own value, so the row "mileage with a query in it" reaches the mileage check as
    // one value.
    QJsonObject valuation(const Car &car, const QString &token = u"test-valuation-token"_s)
    {
        QUrlQuery query;
        query.addQueryItem(u"token"_s, token);
        query.addQueryItem(u"modelId"_s, car.modelId);
        query.addQueryItem(u"regDate"_s, car.regDate);
        query.addQueryItem(u"mile"_s, car.mile);
        query.addQueryItem(u"zone"_s, car.zone);
        return client.get(u"/service/getUsedCarPrice?"_s + query.toString(QUrl::FullyEncoded));
    }

    // A failed reply has no good_price and reads as 0.
    double goodPrice(const Car &car) { return valuation(car).value(u"good_price"_s).toDouble(); }

private slots:
    void initTestCase()
    {
        // The token it takes is the one it is started with, as the app's.
        qputenv("VELMORA_VALUATION_TOKEN", "test-valuation-token");
        standin.reset();
    }

    void pricesOfAUsedCar()
    {
        const QJsonObject reply = valuation(Car());
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        const double dealer = reply.value(u"dealer_buy_price"_s).toDouble();
        const double low = reply.value(u"low_price"_s).toDouble();
        const double good = reply.value(u"good_price"_s).toDouble();
        const double guide = reply.value(u"price"_s).toDouble();
        // This is the guide price for the default model; the other three prices must fall below
        // it, in order.
        QCOMPARE(guide, 12.39);
        QVERIFY2(dealer > 0 && dealer < low && low < good && good < guide,
                 qPrintable(u"%1 %2 %3 %4"_s.arg(dealer).arg(low).arg(good).arg(guide)));
        // Three years: about half to three quarters of the new price.
        QVERIFY(good > guide * 0.5 && good < guide * 0.8);
    }

    // Plausible: an older car, a longer mileage or a cheaper model is worth less.
    void pricesFollowAgeMileageAndModel()
    {
        Car older;
        older.regDate = QDate::currentDate().addYears(-8).toString(u"yyyy-MM"_s);
        Car driven;
        driven.mile = u"15"_s;
        Car cheaper;
        cheaper.modelId = u"100134"_s;
        Car dearer;
        dearer.modelId = u"100027"_s; // 宝马3系 330Li
        const double base = goodPrice(Car());
        QVERIFY(goodPrice(older) < base);
        QVERIFY(goodPrice(driven) < base);
        QVERIFY(goodPrice(cheaper) < base);
        // The dearer model must be worth more than double, not just more.
        QVERIFY(goodPrice(dearer) > base * 2);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // A wrong token of full length gets the same message as a missing one.
        QTest::newRow("other token") << u"token"_s << u"0123456789abcdef0123456789abcdef"_s << u"token无效"_s;
        QTest::newRow("no token") << u"token"_s << QString() << u"token无效"_s;
        // Ids in a numbering other than the service's are refused as unknown, and so is an empty
        // id.
        QTest::newRow("business model id") << u"modelId"_s << u"136"_s << u"车型不存在"_s;
        QTest::newRow("no model") << u"modelId"_s << QString() << u"车型不存在"_s;
        QTest::newRow("no date") << u"regDate"_s << QString() << u"上牌日期格式不正确"_s;
        QTest::newRow("month 13") << u"regDate"_s << u"2015-13"_s << u"上牌日期格式不正确"_s;
        // A month after today counts as malformed, just as month 13 does.
        QTest::newRow("next year") << u"regDate"_s << QDate::currentDate().addYears(1).toString(u"yyyy-MM"_s)
                                   << u"上牌日期格式不正确"_s;
        QTest::newRow("no mileage") << u"mile"_s << QString() << u"行驶里程格式不正确"_s;
        QTest::newRow("mileage with a query in it") << u"mile"_s << u"3&zone=1"_s << u"行驶里程格式不正确"_s;
        QTest::newRow("negative mileage") << u"mile"_s << u"-3"_s << u"行驶里程格式不正确"_s;
        QTest::newRow("business city code") << u"zone"_s << u"3203"_s << u"城市不存在"_s;
        QTest::newRow("no city") << u"zone"_s << QString() << u"城市不存在"_s;
    }

    void failures()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Car car;
        QString token = u"test-valuation-token"_s;
        // Maps each key to the field it names, so a row overwrites exactly one field and the rest
        // stay valid. A row's key must be one of these five.
        const QHash<QString, QString *> fields{{u"token"_s, &token},
                                               {u"modelId"_s, &car.modelId},
                                               {u"regDate"_s, &car.regDate},
                                               {u"mile"_s, &car.mile},
                                               {u"zone"_s, &car.zone}};
        *fields.value(key) = value;
        const QJsonObject reply = valuation(car, token);
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(reply.value(u"error_msg"_s).toString(), message);
        // A failure carries no prices.
        QVERIFY(!reply.contains(u"good_price"_s));
    }

    void answersGetOnly()
    {
        // A POST with an empty body gets status "1" with an info text, not the error_msg of the
        // GET failures.
        const QJsonObject reply = client.post(u"/service/getUsedCarPrice"_s, {});
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), u"只接受 GET 请求"_s);
    }
};

VELMORA_TEST_MAIN(ValuationEndpointTest)
#include "tst_valuation_endpoint.moc"
