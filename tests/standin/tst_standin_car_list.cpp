#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

// The stand-in's car list against its demo cars: what a filter or a page leaves.
class StandinCarListTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    QNetworkAccessManager network;

    // Waits up to five seconds unless the reply has already finished, and on a time-out only
    // warns, so the caller gets whatever has arrived. deleteLater frees the reply once control
    // returns to the event loop, which is after readAll here.
    QByteArray wait(QNetworkReply *reply)
    {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(5000))
            qWarning("no answer from the stand-in");
        reply->deleteLater();
        return reply->readAll();
    }

    QJsonArray cars(const QJsonObject &params)
    {
        QNetworkRequest request(QUrl(standin.baseUrl() + StandinServer::clientPath(u"carList"_s)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        const QJsonObject reply = QJsonDocument::fromJson(wait(network.post(request, QJsonDocument(params).toJson()))).object();
        // Any status but "0", or a body that is not JSON, yields an empty array, so the caller's
        // size checks fail.
        return reply.value(u"status"_s) == u"0"_s ? reply.value(u"data"_s).toArray() : QJsonArray();
    }

private slots:
    void filtersAndPages()
    {
        // The served county, both kinds: two pages, then nothing.
        const QJsonObject served{{u"cityId"_s, u"11067"_s}, {u"carType"_s, 2}, {u"pagesize"_s, 20}};
        QJsonObject page = served;
        QList<qsizetype> sizes;
        for (int number : {0, 1, 2, 3}) {
            page.insert(u"pageno"_s, number);
            sizes.append(cars(page).size());
        }
        // The county holds 39 cars, so with 20 per page, page 1 holds 20, page 2 the other 19, and
        // page 3 nothing. Page 0 also yields nothing.
        QCOMPARE(sizes, QList<qsizetype>({0, 20, 19, 0}));

        // A city's code takes its districts; the county's own id and code are the same place.
        const qsizetype county = cars({{u"cityId"_s, u"320324"_s}, {u"pagesize"_s, 100}}).size();
        QCOMPARE(county, 39);
        QCOMPARE(cars({{u"cityId"_s, u"3203"_s}, {u"pagesize"_s, 100}}).size(), county + 5); // 鼓楼区 has five
        // An empty city id applies no city filter and takes all 48 demo cars.
        QCOMPARE(cars({{u"cityId"_s, u""_s}, {u"pagesize"_s, 100}}).size(), 48);

        const QJsonArray used = cars({{u"cityId"_s, u""_s}, {u"carType"_s, 1}, {u"brandId"_s, u"4"_s},
                                      {u"minPrice"_s, 11}, {u"maxPrice"_s, 40}, {u"condition"_s, 1}});
        QVERIFY(!used.isEmpty());
        // Starts above any price so the first car passes. Each later price may not exceed the one
        // before, so the list must be sorted by price, highest first.
        double previous = 1e9;
        for (const QJsonValue &value : used) {
            const QJsonObject car = value.toObject();
            QCOMPARE(car.value(u"carType"_s), QJsonValue(1));
            QCOMPARE(car.value(u"norBrandId"_s), QJsonValue(u"4"_s));
            QVERIFY(car.value(u"fixedPrice"_s).isString());
            const double price = car.value(u"price"_s).toDouble();
            QVERIFY(price >= 11 && price <= 40 && price <= previous);
            previous = price;
        }
    }

    void rowsNameTheirPhotos()
    {
        const QJsonObject first = cars({{u"pageno"_s, 1}}).first().toObject();
        QCOMPARE(first.value(u"carid"_s), QJsonValue(u"1"_s));
        const QString thumbnail = first.value(u"carImage"_s).toString();
        // The "-s" name is the thumbnail: 200×150, against the full 640×480 photo loaded below.
        QCOMPARE(thumbnail, standin.baseUrl() + u"/images/car-1-1-s.png"_s);
        QImage image;
        QVERIFY(image.loadFromData(wait(network.get(QNetworkRequest(QUrl(thumbnail))))));
        QCOMPARE(image.size(), QSize(200, 150));
        QVERIFY(image.loadFromData(wait(network.get(QNetworkRequest(QUrl(standin.baseUrl() + u"/images/car-1-2.png"_s))))));
        QCOMPARE(image.size(), QSize(640, 480));
    }
};

VELMORA_TEST_MAIN(StandinCarListTest)
#include "tst_standin_car_list.moc"
