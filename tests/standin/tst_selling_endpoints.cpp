#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// The stand-in's published cars: publishing, the user's two lists, the car view, taking a
// car down with the login code, and the quotes that drive a car's state.
class SellingEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // Declared before client, so the fixture is constructed first when client{standin} is
    // initialized; members are built in declaration order.
    StandinFixture standin;
    StandinClient client{standin};
    const QString demoUser = u"13800138000"_s;
    // newUser starts with no cars, so any car on its lists was published by the test itself.
    const QString newUser = u"13912345678"_s;

    // Replies carry status as a string: "0" for success and "1" for a refusal, as every comparison
    // here expects.
    QString status(const QJsonObject &reply) { return reply.value(u"status"_s).toString(); }

    // Logs `mobileNo` in with the code the stand-in sends; returns that code.
    QString logIn(const QString &mobileNo)
    {
        client.post(u"sendRegCode"_s, {{u"mobileNo"_s, mobileNo}});
        const QString code = standin->state().loginCodes().codeOf(mobileNo);
        // QCOMPARE returns from the function it sits in on failure, so it is wrapped in an
        // immediately called void lambda; a failed login is still recorded, and logIn still
        // returns the code.
        [&] { QCOMPARE(status(client.post(u"login"_s, {{u"mobileNo"_s, mobileNo}, {u"pw"_s, code}})), u"0"_s); }();
        return code;
    }

    // The sell form as the app sends it, with one uploaded photo in the side slot.
    QJsonObject form(const QString &mobileNo)
    {
        const QJsonObject upload = client.uploadPhoto().value(u"data"_s).toObject();
        QJsonObject params =
            StandinClient::sellForm(mobileNo, u"13912345678"_s, upload.value(u"imagePath"_s).toString(),
                                    upload.value(u"breviaryImagePath"_s).toString());
        // Coordinates are added on top of the fields sellForm fills.
        params.insert(u"longitude"_s, u"128.998"_s);
        params.insert(u"latitude"_s, u"31.876"_s);
        return params;
    }

    QJsonArray list(const QString &endpoint, const QString &mobileNo)
    {
        // One page of 20 rows, more than any list in these tests holds, so page 1 is the whole
        // list.
        return client.post(endpoint, {{u"mobileNo"_s, mobileNo}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}})
            .value(u"data"_s)
            .toArray();
    }

    // Keeps the rows' order, so it serves both for membership checks and for the exact order
    // checked in listsArePagedNewestFirst.
    static QStringList carIds(const QJsonArray &rows)
    {
        QStringList ids;
        for (const QJsonValue &row : rows)
            ids.append(row.toObject().value(u"carid"_s).toString());
        return ids;
    }

private slots:
    // Runs before every test function and every data row, so a car published, taken down or sold
    // in one case cannot show in the next.
    void init() { standin.reset(); }

    void publishedCarJoinsItsList_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("ownList");
        QTest::addColumn<QString>("otherList");
        // The two publishing endpoints file the car on opposite lists: pubilshCar on
        // myUploadCarList, pubilshCarOrder on myReleaseCarList; otherList must stay empty.
        QTest::newRow("sell form") << u"pubilshCar"_s << u"myUploadCarList"_s << u"myReleaseCarList"_s;
        QTest::newRow("publishing order") << u"pubilshCarOrder"_s << u"myReleaseCarList"_s << u"myUploadCarList"_s;
    }

    void publishedCarJoinsItsList()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, ownList);
        QFETCH(QString, otherList);
        const QJsonObject params = form(newUser);
        QCOMPARE(status(client.post(endpoint, params)), u"0"_s);

        const QJsonArray rows = list(ownList, newUser);
        QCOMPARE(rows.size(), 1);
        QVERIFY(list(otherList, newUser).isEmpty());
        // The new car's id must not show on the demo member's list, so lists are kept per number.
        QVERIFY(!carIds(list(ownList, demoUser)).contains(rows.first().toObject().value(u"carid"_s).toString()));
        const QJsonObject row = rows.first().toObject();
        QCOMPARE(row.value(u"brandName"_s).toString(), u"大众"_s);
        QCOMPARE(row.value(u"seriesName"_s).toString(), u"朗逸"_s);
        QCOMPARE(row.value(u"price"_s).toString(), u"8"_s);
        QCOMPARE(row.value(u"orderState"_s), QJsonValue(0)); // waiting for quotes
        QCOMPARE(row.value(u"carImage"_s), params.value(u"sideThumbImage"_s));
        QCOMPARE(client.status(row.value(u"carImage"_s).toString()), 200);

        // The car view holds the full-size picture, while the list row above holds the thumbnail.
        const QJsonObject info =
            client.post(u"myCarInfo"_s, {{u"id"_s, row.value(u"carid"_s)}}).value(u"data"_s).toObject();
        const QJsonArray pictures = info.value(u"carPicList"_s).toArray();
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().toObject().value(u"carImage"_s), params.value(u"sideImage"_s));
        QCOMPARE(info.value(u"carDetails"_s).toObject().value(u"modelName"_s).toString(), u"2023款 280TSI DSG满逸版"_s);
        QCOMPARE(info.value(u"carDetails"_s).toObject().value(u"transferTime"_s), QJsonValue(2));
        QCOMPARE(info.value(u"cityName"_s).toString(), u"徐州市"_s);
        QCOMPARE(info.value(u"configureIds"_s).toString(), u"101000000"_s);
        QCOMPARE(info.value(u"sex"_s), QJsonValue(1));
    }

    void publishRefusals_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("info");
        // Builds rows that change a single field; the "no photo" row blanks two fields, so it uses
        // newRow directly.
        const auto row = [](const char *name, const QString &key, const QJsonValue &value, const QString &info) {
            QTest::newRow(name) << QJsonObject{{key, value}} << info;
        };
        // An empty mobileNo is how a signed-out user is sent.
        row("signed out", u"mobileNo"_s, u""_s, u"请先登录"_s);
        QTest::newRow("no photo") << QJsonObject{{u"sideImage"_s, u""_s}, {u"sideThumbImage"_s, u""_s}}
                                  << u"请至少上传一张车辆照片"_s;
        row("photo without its thumbnail", u"sideThumbImage"_s, u""_s, u"车辆照片无效，请重新上传"_s);
        row("photo it never stored", u"sideImage"_s, u"/images/upload-99.jpg"_s, u"车辆照片无效，请重新上传"_s);
        row("someone else's picture", u"sideImage"_s, u"http://example.com/a.jpg"_s, u"车辆照片无效，请重新上传"_s);
        row("thumbnail of another picture", u"sideThumbImage"_s, u"/images/ad-1.png"_s, u"车辆照片无效，请重新上传"_s);
        row("16-character VIN", u"vinNum"_s, u"LSVNV2182N212345"_s, u"车架号应为17位大写字母和数字"_s);
        row("unknown model", u"modelId"_s, u"136"_s, u"请选择品牌车型"_s);
        row("registered in the future", u"licenceTime"_s, u"2999-01-01"_s, u"上牌时间应为1980年至今的日期"_s);
        row("unknown city", u"cityId"_s, u"99999"_s, u"请选择所在城市"_s);
        row("price not a number", u"expectPrice"_s, u"八万"_s, u"期望价格应为0.01至99999万元"_s);
        row("price of nothing", u"expectPrice"_s, u"0"_s, u"期望价格应为0.01至99999万元"_s);
        row("mileage past 999", u"drivingRange"_s, 1000, u"行驶里程应为0至999万公里"_s);
        row("name of 31 characters", u"name"_s, QString(31, u'张'), u"姓名不能超过30个字"_s);
        row("transfers as text", u"transferTime"_s, u"2"_s, u"过户次数应为0至99的整数"_s);
        row("sex 2", u"sex"_s, 2, u"请选择性别"_s);
        row("ten highlights", u"configureIds"_s, u"1010000000"_s, u"车辆配置应为9项，每项为0或1"_s);
    }

    void publishRefusals()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, info);
        QJsonObject params = form(newUser);
        // insert overwrites the form's field of the same key, so each row differs from a valid
        // form only in what it names.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            params.insert(it.key(), it.value());
        const QJsonObject reply = client.post(u"pubilshCar"_s, params);
        QCOMPARE(status(reply), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), info);
        // A refused publish must leave no car on the list.
        QVERIFY(list(u"myUploadCarList"_s, newUser).isEmpty());
    }

    void takeDown_data()
    {
        QTest::addColumn<QString>("carId");
        QTest::addColumn<bool>("rightCode");
        QTest::addColumn<QString>("info");
        QTest::newRow("own car, the login code") << u"5004"_s << true << u"下架成功"_s;
        QTest::newRow("wrong code") << u"5004"_s << false << u"验证失败，请重新登录"_s;
        QTest::newRow("sold car") << u"5003"_s << true << u"车辆已售出，不能下架"_s;
        QTest::newRow("unknown car") << u"77"_s << true << u"车辆不存在"_s;
    }

    void takeDown()
    {
        QFETCH(QString, carId);
        QFETCH(bool, rightCode);
        QFETCH(QString, info);
        const QString code = logIn(demoUser);
        // The wrong code is the right one plus one, wrapped at 1000000 and padded to six digits,
        // so it always differs: "999999" becomes "000000", "041237" becomes "041238".
        const QString pw = rightCode ? code : QString::number((code.toInt() + 1) % 1000000).rightJustified(6, u'0');
        // Taken before the call, so afterwards a car stays listed only if it was listed and was
        // not taken down; unknown car 77 was never listed, so it is expected absent either way.
        const bool listed = carIds(list(u"myReleaseCarList"_s, demoUser)).contains(carId);

        const QJsonObject reply =
            client.post(u"downCar"_s, {{u"mobileNo"_s, demoUser}, {u"pw"_s, pw}, {u"carId"_s, carId}});
        QCOMPARE(reply.value(u"info"_s).toString(), info);
        const bool takenDown = status(reply) == u"0"_s;
        QCOMPARE(carIds(list(u"myReleaseCarList"_s, demoUser)).contains(carId), listed && !takenDown);
        if (takenDown)
            QCOMPARE(client.post(u"myCarInfo"_s, {{u"id"_s, carId}}).value(u"info"_s).toString(), u"车辆已下架"_s);
    }

    // Another user's car and a user who never logged in are refused too.
    void takeDownNeedsTheOwnersLogin()
    {
        logIn(newUser);
        // The login record stored under newUser holds the code in its pw field, so this reads back
        // the code logIn used.
        const QString code = standin->state().records().find(u"login"_s, newUser)->value(u"pw"_s).toString();
        // newUser's valid code against the demo member's car 5004 is answered as if the car did
        // not exist.
        QCOMPARE(client.post(u"downCar"_s, {{u"mobileNo"_s, newUser}, {u"pw"_s, code}, {u"carId"_s, u"5004"_s}})
                     .value(u"info"_s)
                     .toString(),
                 u"车辆不存在"_s);
        // The same code sent with demoUser's number fails verification, since codes are checked
        // per number and demoUser has not logged in here.
        QCOMPARE(client.post(u"downCar"_s, {{u"mobileNo"_s, demoUser}, {u"pw"_s, code}, {u"carId"_s, u"5004"_s}})
                     .value(u"info"_s)
                     .toString(),
                 u"验证失败，请重新登录"_s);
    }

    // The dealers' quotes on a car move it on: quoted once they are in, sold to the dealer chosen.
    void choosingAQuoteSellsTheCar()
    {
        const QJsonObject params = form(newUser);
        QCOMPARE(client.post(u"pubilshCar"_s, params).value(u"status"_s).toString(), u"0"_s);
        // After the reset newUser has only this car, so the first row is it.
        const QString carId = list(u"myUploadCarList"_s, newUser).first().toObject().value(u"carid"_s).toString();
        // Quotes are there as soon as the car is published, and once the quote list has been asked
        // for, the car's orderState reads 1.
        const QJsonArray quotes = client.list(
            u"quoteList"_s, {{u"id"_s, carId}, {u"mobileNo"_s, newUser}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
        QVERIFY(!quotes.isEmpty());
        QCOMPARE(list(u"myUploadCarList"_s, newUser).first().toObject().value(u"orderState"_s), QJsonValue(1));

        // The last quote is chosen; the sold row must then carry its store and merchant fields,
        // under other keys: merchantInfoName becomes merchantName and merchantNo becomes
        // merchantPhoneNo.
        const QJsonObject quote = quotes.last().toObject();
        QCOMPARE(
            client
                .post(u"choiceQuote"_s,
                      {{u"quoteId"_s, quote.value(u"quoteId"_s)}, {u"carOrderId"_s, carId}, {u"mobileNo"_s, newUser}})
                .value(u"status"_s)
                .toString(),
            u"0"_s);
        const QJsonObject sold = list(u"myUploadCarList"_s, newUser).first().toObject();
        QCOMPARE(sold.value(u"orderState"_s), QJsonValue(2));
        QCOMPARE(sold.value(u"carStoreName"_s), quote.value(u"carStoreName"_s));
        QCOMPARE(sold.value(u"carStoreAddress"_s), quote.value(u"carStoreAddress"_s));
        QCOMPARE(sold.value(u"merchantName"_s), quote.value(u"merchantInfoName"_s));
        QCOMPARE(sold.value(u"merchantPhoneNo"_s), quote.value(u"merchantNo"_s));
        // A sold car stays on its list and can no longer be taken down.
        const QString code = logIn(newUser);
        QCOMPARE(client.post(u"downCar"_s, {{u"mobileNo"_s, newUser}, {u"pw"_s, code}, {u"carId"_s, carId}})
                     .value(u"info"_s)
                     .toString(),
                 u"车辆已售出，不能下架"_s);
    }

    void demoSoldCarNamesItsBuyer()
    {
        // Reads the demo member's seeded release list with no change made, so the last row is the
        // seeded sold car 5003.
        const QJsonArray rows = list(u"myReleaseCarList"_s, demoUser);
        const QJsonObject sold = rows.last().toObject();
        QCOMPARE(sold.value(u"carid"_s).toString(), u"5003"_s);
        QCOMPARE(sold.value(u"orderState"_s), QJsonValue(2));
        QVERIFY(!sold.value(u"carStoreName"_s).toString().isEmpty());
        QVERIFY(!sold.value(u"merchantPhoneNo"_s).toString().isEmpty());
    }

    void listsArePagedNewestFirst()
    {
        // The demo member's seeded cars come newest first: 5002 before 5001.
        QCOMPARE(carIds(list(u"myUploadCarList"_s, demoUser)), (QStringList{u"5002"_s, u"5001"_s}));
        // Page 2 with one row per page is the second car overall.
        const QJsonObject second =
            client.post(u"myUploadCarList"_s, {{u"mobileNo"_s, demoUser}, {u"pageno"_s, 2}, {u"pagesize"_s, 1}});
        QCOMPARE(carIds(second.value(u"data"_s).toArray()), QStringList{u"5001"_s});
        // A page past the end answers an empty array rather than a refusal.
        QCOMPARE(client.post(u"myUploadCarList"_s, {{u"mobileNo"_s, demoUser}, {u"pageno"_s, 3}, {u"pagesize"_s, 1}})
                     .value(u"data"_s)
                     .toArray()
                     .size(),
                 0);
    }
};

VELMORA_TEST_MAIN(SellingEndpointsTest)
#include "tst_selling_endpoints.moc"
