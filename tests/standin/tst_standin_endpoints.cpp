#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

class StandinEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // The running server; init resets it before each case, so codes, tries and uploads from one
    // case never reach the next.
    StandinFixture standin;
    QNetworkAccessManager network;

    // Blocks up to five seconds for the reply. On a timeout it only warns, so the caller gets
    // whatever bytes arrived and the case fails on the parsed result. isFinished is checked first
    // because a reply that has already finished will not emit finished again, and the spy would
    // wait out the full timeout. deleteLater frees the reply only after readAll has run.
    QByteArray wait(QNetworkReply *reply)
    {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(5000))
            qWarning("no answer from the stand-in");
        reply->deleteLater();
        return reply->readAll();
    }

    // A body that is not a JSON object parses to an empty object, so later value() lookups give
    // undefined and the comparisons fail without a crash.
    QJsonObject post(const QString &endpoint, const QJsonObject &params)
    {
        QNetworkRequest request(QUrl(standin.baseUrl() + StandinServer::clientPath(endpoint)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        return QJsonDocument::fromJson(wait(network.post(request, QJsonDocument(params).toJson()))).object();
    }

    QJsonObject upload(const QByteArray &bytes)
    {
        // Allocated on the heap because it must stay alive until the upload is sent; setParent
        // below ties its lifetime to the reply's.
        auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uploadImage\""_ba);
        part.setBody(bytes);
        multiPart->append(part);
        QNetworkReply *reply = network.post(
            QNetworkRequest(QUrl(standin.baseUrl() + StandinServer::clientPath(u"uploadImage"_s))), multiPart);
        multiPart->setParent(reply);
        return QJsonDocument::fromJson(wait(reply)).object();
    }

    // Gives a null QImage when the GET fails or the bytes do not decode, which callers detect
    // through isNull or size.
    QImage fetchImage(const QString &url)
    {
        QImage image;
        image.loadFromData(wait(network.get(QNetworkRequest(QUrl(url)))));
        return image;
    }

    // Asks for a code and reads it off the stand-in's console, as a person trying the app would.
    QString sendCode(const QString &mobileNo)
    {
        // The spy is created before the post so that the console line emitted while the request is
        // handled is caught.
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const QJsonObject reply = post(u"sendRegCode"_s, {{u"mobileNo"_s, mobileNo}});
        // A non-zero status or no console line gives an empty code, and any later login with that
        // code fails.
        if (reply.value(u"status"_s).toString() != u"0"_s || said.isEmpty())
            return {};
        const QString line = said.last().first().toString();
        // The last console line must be exactly this number's code line ending in six digits. For
        // 13812345678, a line ending ": 042917" yields 042917, and a line that does not match
        // yields an empty capture.
        const QRegularExpressionMatch match = QRegularExpression(u"^验证码 %1: (\\d{6})$"_s.arg(mobileNo)).match(line);
        return match.captured(1);
    }

    QString login(const QString &mobileNo, const QString &code)
    {
        return post(u"login"_s, {{u"mobileNo"_s, mobileNo}, {u"pw"_s, code}}).value(u"info"_s).toString();
    }

    // A code's age is read off this clock, which the cases move on.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

private slots:
    void initTestCase()
    {
        // The lambda reads now on every call, so assignments made in init and in the cases take
        // effect without installing a new clock.
        standin->state().loginCodes().setClock([this] { return now; });
    }

    void init()
    {
        standin.reset();
        // Every case ages its codes from the same starting instant.
        now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    }

    void aCodeLastsFiveMinutes_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<QString>("info");
        QTest::newRow("fresh") << 0 << u"登录成功"_s;
        // The boundary is strict: at 299 seconds the code still works, and at 300 it has already
        // expired.
        QTest::newRow("a second short of five minutes") << 299 << u"登录成功"_s;
        QTest::newRow("five minutes") << 300 << u"验证码已过期，请重新获取"_s;
        QTest::newRow("a day") << 86400 << u"验证码已过期，请重新获取"_s;
    }

    void aCodeLastsFiveMinutes()
    {
        QFETCH(int, ageSeconds);
        QFETCH(QString, info);
        const QString code = sendCode(u"13812345678"_s);
        // The clock moves only after the code is issued, so the code's age is exactly ageSeconds.
        now = now.addSecs(ageSeconds);
        QCOMPARE(login(u"13812345678"_s, code), info);
        // Used or expired, it is gone: only a new code logs in.
        QCOMPARE(login(u"13812345678"_s, code), u"请先获取验证码"_s);
        // After an expired or used code, a new code for the same number still logs in.
        QCOMPARE(login(u"13812345678"_s, sendCode(u"13812345678"_s)), u"登录成功"_s);
    }

    void fiveWrongTriesVoidTheCode()
    {
        const QString code = sendCode(u"13812345678"_s);
        // One more than the code, wrapped to six digits, is always wrong. 004217 becomes 004218,
        // and 999999 becomes 000000.
        const QString wrong = QString::number((code.toInt() + 1) % 1000000).rightJustified(6, u'0');
        // Four tries, one short of the five that void a code.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(login(u"13812345678"_s, wrong), u"验证码错误"_s);
        // Another number's tries are its own.
        const QString other = sendCode(u"13912345678"_s);
        // A wrong try on the second number must not count towards the first number's five.
        QCOMPARE(login(u"13912345678"_s, QString::number((other.toInt() + 1) % 1000000).rightJustified(6, u'0')),
                 u"验证码错误"_s);
        // The fifth wrong try on the first number gets the too-many message, and the right code is
        // then refused as if none had been sent.
        QCOMPARE(login(u"13812345678"_s, wrong), u"验证码错误次数过多，请重新获取"_s);
        QCOMPARE(login(u"13812345678"_s, code), u"请先获取验证码"_s);
        QCOMPARE(login(u"13912345678"_s, other), u"登录成功"_s);
        QCOMPARE(login(u"13812345678"_s, sendCode(u"13812345678"_s)), u"登录成功"_s);
    }

    void fourWrongTriesStillLeaveTheCode()
    {
        const QString code = sendCode(u"13812345678"_s);
        // Four non-matching tries, and then the right code still logs in.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(login(u"13812345678"_s, u"x"_s), u"验证码错误"_s);
        QCOMPARE(login(u"13812345678"_s, code), u"登录成功"_s);
    }

    // A number is sent a few codes an hour, and bears a few wrong tries an hour whatever the
    // codes: asking for new codes buys no more guesses.
    void codesAndWrongTriesAreLimitedPerNumber()
    {
        const QString number = u"13812345678"_s;
        const auto wrongFor = [](const QString &code) {
            return QString::number((code.toInt() + 1) % 1000000).rightJustified(6, u'0');
        };
        // Two rounds of five wrong tries, a minute apart, make ten in the hour. The fifth try of
        // each round voids that round's code, so startsWith accepts both the wrong-code and
        // too-many messages.
        for (int round = 0; round < 2; ++round) {
            const QString code = sendCode(number);
            QVERIFY(!code.isEmpty());
            for (int i = 0; i < 5; ++i)
                QVERIFY(login(number, wrongFor(code)).startsWith(u"验证码错误"_s));
            now = now.addSecs(60);
        }
        // Ten wrong tries this hour: even the right code of a new one is not taken.
        const QString third = sendCode(number);
        // This is the third code sent this hour, and even the right code is refused because the
        // hour's wrong tries are used up.
        QCOMPARE(login(number, third), u"验证码错误次数过多，请稍后再试"_s);
        QVERIFY(!sendCode(number).isEmpty());
        QVERIFY(!sendCode(number).isEmpty());
        // Sends four and five were accepted, and this sixth request within the hour is refused.
        QCOMPARE(post(u"sendRegCode"_s, {{u"mobileNo"_s, number}}).value(u"info"_s).toString(),
                 u"验证码发送过于频繁，请稍后再试"_s);
        // Another number is not held back by this one.
        QCOMPARE(login(u"13912345678"_s, sendCode(u"13912345678"_s)), u"登录成功"_s);
        // An hour on, the number starts over.
        now = now.addSecs(3600);
        // An hour after the last step, both the send count and the wrong-try count have lapsed.
        QCOMPARE(login(number, sendCode(number)), u"登录成功"_s);
    }

    void loginTakesTheCodeSentToThatNumber()
    {
        const QString code = sendCode(u"13812345678"_s);
        QCOMPARE(code.size(), 6);
        // The right code sent with another number is refused, and an empty pw is refused too.
        // Neither attempt spends the code, since it still logs in afterwards.
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13912345678"_s}, {u"pw"_s, code}}).value(u"status"_s).toString(),
                 u"1"_s);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, u""_s}}).value(u"status"_s).toString(),
                 u"1"_s);
        const QJsonObject ok = post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, code}});
        QCOMPARE(ok.value(u"status"_s).toString(), u"0"_s);
        // The code is spent by the login.
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, code}}).value(u"status"_s).toString(),
                 u"1"_s);
    }

    void aNewCodeReplacesTheOldOne()
    {
        const QString first = sendCode(u"13812345678"_s);
        QString second = sendCode(u"13812345678"_s);
        // Codes can repeat by chance, so the loop asks again until the two differ. Without this,
        // the check that the first code is refused could fail by coincidence.
        while (second == first)
            second = sendCode(u"13812345678"_s);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, first}}).value(u"status"_s).toString(),
                 u"1"_s);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, second}}).value(u"status"_s).toString(),
                 u"0"_s);
    }

    void noCodeForAMalformedNumber_data()
    {
        QTest::addColumn<QString>("mobileNo");
        // Each row breaks a different rule: too few digits, a trailing line feed, a letter among
        // the digits.
        QTest::newRow("short") << u"1381234"_s;
        QTest::newRow("trailing line feed") << u"13812345678\n"_s;
        QTest::newRow("second digit not a number") << u"1a812345678"_s;
    }

    void noCodeForAMalformedNumber()
    {
        QFETCH(QString, mobileNo);
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const QJsonObject reply = post(u"sendRegCode"_s, {{u"mobileNo"_s, mobileNo}});
        QCOMPARE(reply.value(u"info"_s).toString(), u"手机号码格式不正确"_s);
        // No console line means no code was made for the bad number.
        QVERIFY(said.isEmpty());
    }

    void setPushAnswersWithTheNumber()
    {
        const QJsonObject params{{u"mobileNo"_s, u"13812345678"_s},
                                 {u"baiduChannelId"_s, u"c"_s},
                                 {u"baiduUserId"_s, u"u"_s},
                                 {u"LoginType"_s, 1}};
        QCOMPARE(post(u"setPush"_s, params).value(u"status"_s).toString(), u"0"_s);
        // The server records each request. The first setPush record must equal the sent params,
        // and value(0) gives an empty record if there is none.
        QCOMPARE(standin->requests(u"setPush"_s).value(0).json, params);
        QCOMPARE(post(u"setPush"_s, {}).value(u"status"_s).toString(), u"1"_s);
    }

    void adInfoListCoversEveryKindOfAdvertisement()
    {
        const QJsonObject reply = post(u"adInfoList"_s, {});
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QJsonArray ads = reply.value(u"data"_s).toArray();
        QSet<int> types;
        bool carList = false;
        bool oneCar = false;
        for (const QJsonValue &value : ads) {
            const QJsonObject ad = value.toObject();
            QVERIFY(ad.value(u"carId"_s).isString());
            QVERIFY(ad.value(u"imagePath"_s).toString().startsWith(standin.baseUrl() + u"/images/"_s));
            const QString carId = ad.value(u"carId"_s).toString();
            // An empty carId marks a plain advertisement, which must carry one of the types. carId
            // 0 points at the car list, and any other id points at one car.
            if (carId.isEmpty())
                types.insert(ad.value(u"type"_s).toString().toInt());
            carList = carList || carId == u"0"_s;
            oneCar = oneCar || (!carId.isEmpty() && carId != u"0"_s);
        }
        // All seven types must appear among the plain advertisements.
        QCOMPARE(types, (QSet<int>{1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(carList);
        QVERIFY(oneCar);
        QVERIFY(!ads.first().toObject().value(u"memo"_s).toString().isEmpty());

        const QImage banner = fetchImage(ads.first().toObject().value(u"imagePath"_s).toString());
        QVERIFY(!banner.isNull());
        // The first advertisement's picture must decode and be wider than it is tall.
        QVERIFY(banner.width() > banner.height());
    }

    void uploadImageServesTheImageAndAThumbnail()
    {
        // A 640x480 JPEG at quality 10 is small to send, and its known size is compared with the
        // served copy.
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 10);

        const QJsonObject reply = upload(jpeg);
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QJsonObject data = reply.value(u"data"_s).toObject();
        QCOMPARE(fetchImage(data.value(u"imagePath"_s).toString()).size(), image.size());
        const QImage thumbnail = fetchImage(data.value(u"breviaryImagePath"_s).toString());
        QVERIFY(!thumbnail.isNull());
        // The thumbnail must fit within 200 by 200 pixels.
        QVERIFY(thumbnail.width() <= 200 && thumbnail.height() <= 200);
    }

    // The app caches pictures by address: an address the stand-in gave out never comes back
    // with other bytes, not even from a stand-in started afresh.
    void uploadNamesAreNeverReusedForOtherPictures()
    {
        StandinClient client(standin);
        // Red is uploaded, then the server is reset, then blue and red are uploaded again. Blue
        // must get an address unused before the reset, while the same red bytes come back under
        // red's first address.
        const QString red = client.uploadPhoto(Qt::red).value(u"data"_s).toObject().value(u"imagePath"_s).toString();
        standin.reset(); // as a restart: the demo state starts over
        const QJsonObject blue = client.uploadPhoto(Qt::blue).value(u"data"_s).toObject();
        const QJsonObject redAgain = client.uploadPhoto(Qt::red).value(u"data"_s).toObject();
        QVERIFY(!red.isEmpty());
        QVERIFY(blue.value(u"imagePath"_s).toString() != red);
        QVERIFY(blue.value(u"breviaryImagePath"_s).toString() != redAgain.value(u"breviaryImagePath"_s).toString());
        QCOMPARE(redAgain.value(u"imagePath"_s).toString(), red);
        // The pixel check confirms that red's address still serves red bytes after blue was
        // stored.
        QVERIFY(fetchImage(red).pixelColor(10, 10).red() > 200);
    }

    // The welcome advertisement promises what a new member gets.
    void theAdvertisedWelcomeCoinsAreTheOnesGiven()
    {
        const QString memo =
            post(u"adInfoList"_s, {}).value(u"data"_s).toArray().first().toObject().value(u"memo"_s).toString();
        // Asks for the info of a number that no case has used, so the answer gives a new member's
        // coins.
        const qint64 coins = post(u"memberInfo"_s, {{u"mobileNo"_s, u"13912345670"_s}})
                                 .value(u"data"_s)
                                 .toObject()
                                 .value(u"goldNum"_s)
                                 .toVariant()
                                 .toLongLong();
        QVERIFY(coins > 0);
        // The first advertisement's memo must show that same count, in bold.
        QVERIFY2(memo.contains(u"<b>%1</b>个虚拟币"_s.arg(coins)), qPrintable(memo));
    }

    void uploadOfSomethingElseIsRefused()
    {
        // Bytes that are not a JPEG are refused with status 1.
        QCOMPARE(upload("GIF89a not a jpeg").value(u"status"_s).toString(), u"1"_s);
    }
    void carListFiltersAndPagesTheDemoCars()
    {
        const auto cars = [this](const QJsonObject &params) {
            return post(u"carList"_s, params).value(u"data"_s).toArray();
        };
        // The served county, both kinds: two pages, then nothing.
        QJsonObject page{{u"cityId"_s, u"11067"_s}, {u"carType"_s, 2}, {u"pagesize"_s, 20}};
        // Page numbers start at 1: page 0 is empty, pages 1 and 2 hold 20 and 19 cars, and page 3
        // is empty.
        QList<qsizetype> sizes;
        for (int number : {0, 1, 2, 3}) {
            page.insert(u"pageno"_s, number);
            sizes.append(cars(page).size());
        }
        QCOMPARE(sizes, QList<qsizetype>({0, 20, 19, 0}));
        // Paging values no list sends are answered, not overflowed.
        for (const QJsonValue &odd : {QJsonValue(9.2e18), QJsonValue(-9.2e18), QJsonValue(1e300), QJsonValue(u"nan"_s)})
            QVERIFY(
                cars({{u"pageno"_s, odd}, {u"pagesize"_s, odd}, {u"condition"_s, odd}, {u"carType"_s, odd}}).isEmpty());
        // A huge pagesize is answered rather than refused: with no city given, all 48 demo cars
        // come back on page 1.
        QCOMPARE(cars({{u"pageno"_s, 1}, {u"pagesize"_s, 1e300}, {u"cityId"_s, u""_s}}).size(), 48);

        // A city's code takes its districts; the county's own id and code are the same place.
        const qsizetype county = cars({{u"cityId"_s, u"320324"_s}, {u"pagesize"_s, 100}}).size();
        // Matches the 20 plus 19 found by paging the same county.
        QCOMPARE(county, 39);
        // The city code 3203 takes the county's 39 cars plus the five in another of its districts.
        QCOMPARE(cars({{u"cityId"_s, u"3203"_s}, {u"pagesize"_s, 100}}).size(), county + 5); // 鼓楼区 has five
        QCOMPARE(cars({{u"cityId"_s, u""_s}, {u"pagesize"_s, 100}}).size(), 48);

        const QJsonArray used = cars({{u"cityId"_s, u""_s},
                                      {u"carType"_s, 1},
                                      {u"brandId"_s, u"4"_s},
                                      {u"minPrice"_s, 11},
                                      {u"maxPrice"_s, 40},
                                      {u"condition"_s, 1}});
        QVERIFY(!used.isEmpty());
        // Starts above any price, so the first car always passes and each later price must not
        // exceed the one before.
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

    void carListRowsNameTheirPhotos()
    {
        const QJsonObject first = post(u"carList"_s, {{u"pageno"_s, 1}}).value(u"data"_s).toArray().first().toObject();
        // The first car's thumbnail is photo 1 with the -s suffix at 200x150, and its photo 2 at
        // full size is 640x480.
        QCOMPARE(first.value(u"carid"_s), QJsonValue(u"1"_s));
        const QString thumbnail = first.value(u"carImage"_s).toString();
        QCOMPARE(thumbnail, standin.baseUrl() + u"/images/car-1-1-s.png"_s);
        QCOMPARE(fetchImage(thumbnail).size(), QSize(200, 150));
        QCOMPARE(fetchImage(standin.baseUrl() + u"/images/car-1-2.png"_s).size(), QSize(640, 480));
    }
};

VELMORA_TEST_MAIN(StandinEndpointsTest)
#include "tst_standin_endpoints.moc"
