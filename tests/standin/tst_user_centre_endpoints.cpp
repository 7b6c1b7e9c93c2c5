#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// The stand-in's user centre: order counts, coins and their records, sharing, the avatar.
class UserCentreEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // The client below is built from the fixture, so the fixture must be declared first: members
    // are initialised in declaration order.
    StandinFixture standin;
    StandinClient client{standin};
    // The demo user carries seeded records (six consumption orders and 520 coins, as checked
    // below). newUser starts with zero counts and 100 coins.
    const QString demoUser = u"13800138000"_s;
    const QString newUser = u"13912345678"_s;

    // Posts with only mobileNo and returns the reply's data object. A missing or non-object data
    // gives an empty object, so later value() calls read undefined instead of failing here.
    QJsonObject data(const QString &endpoint, const QString &mobileNo)
    {
        return client.post(endpoint, {{u"mobileNo"_s, mobileNo}}).value(u"data"_s).toObject();
    }

    // Finds one way of earning in memberInfo's increaseCurve by its name and returns its
    // increaseGold. The -1 lets a test tell a way that is absent from the curve apart from one
    // that earned zero.
    int earned(const QString &mobileNo, const QString &way)
    {
        for (const QJsonValue &value : data(u"memberInfo"_s, mobileNo).value(u"increaseCurve"_s).toArray()) {
            if (value.toObject().value(u"name"_s).toString() == way)
                return value.toObject().value(u"increaseGold"_s).toInt();
        }
        return -1;
    }

private slots:
    // Runs before every test function and every data row. Favourites, orders, shares and avatars
    // set by one therefore never reach the next, and both rows of countsFollowTheOrders start from
    // zero.
    void init() { standin.reset(); }

    // Asks for page 1 of 100 items, so that one page is taken as the whole list.
    qsizetype listed(const QString &endpoint, const QString &mobileNo)
    {
        return client.list(endpoint, {{u"mobileNo"_s, mobileNo}, {u"pageno"_s, 1}, {u"pagesize"_s, 100}}).size();
    }

    // Each count is the length of the lists its menu row opens.
    void countsAreTheListsLengths()
    {
        // Favouriting first makes collectNum nonzero, so that count is checked against a non-empty
        // list.
        client.post(u"collectCar"_s, {{u"id"_s, u"3"_s}, {u"mobileNo"_s, demoUser}});
        const QJsonObject counts = data(u"myOrderInfo"_s, demoUser);
        const auto lists = [&](const QStringList &endpoints) {
            qsizetype total = 0;
            for (const QString &endpoint : endpoints)
                total += listed(endpoint, demoUser);
            return QJsonValue(total);
        };
        QCOMPARE(
            counts.value(u"consumptionNum"_s),
            lists({u"washOrderList"_s, u"sprayOrderList"_s, u"historyWashOrderList"_s, u"historySprayOrderList"_s}));
        QCOMPARE(counts.value(u"buyCarNum"_s), lists({u"appointmentOrderList"_s}));
        QCOMPARE(counts.value(u"uploadNum"_s), lists({u"myUploadCarList"_s}));
        QCOMPARE(counts.value(u"economicNum"_s),
                 lists({u"newCarBuyOrderList"_s, u"oldCarBuyOrderList"_s, u"myReleaseCarList"_s}));
        QCOMPARE(counts.value(u"collectNum"_s), lists({u"collectCarList"_s}));
        // The fixed values catch both sides going empty together; 6 is the four wash and spray
        // lists summed for the demo user.
        QCOMPARE(counts.value(u"consumptionNum"_s), QJsonValue(6));
        QCOMPARE(counts.value(u"uploadNum"_s), QJsonValue(2));
        // The code is VM followed by the last six digits of the mobile number, as VM345678 is for
        // newUser below.
        QCOMPARE(counts.value(u"recomedCoe"_s).toString(), u"VM138000"_s);
    }

    // Each row gives an endpoint, its parameters without mobileNo, and the one count that should
    // rise to 1.
    void countsFollowTheOrders_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("count");
        QTest::newRow("a favourite") << u"collectCar"_s << QJsonObject{{u"id"_s, u"3"_s}} << u"collectNum"_s;
        QTest::newRow("a wash order") << u"createWashCarOrder"_s
                                      << QJsonObject{{u"carStoreId"_s, u"101"_s},
                                                     {u"goldNum"_s, 0},
                                                     {u"washOrderContentBeans"_s,
                                                      QJsonArray{QJsonObject{{u"washOrderContentNum"_s, 1},
                                                                             {u"washOrderContentId"_s, u"WS01"_s}}}}}
                                      << u"consumptionNum"_s;
    }

    void countsFollowTheOrders()
    {
        QFETCH(QString, endpoint);
        QFETCH(QJsonObject, params);
        QFETCH(QString, count);
        const QJsonObject before = data(u"myOrderInfo"_s, newUser);
        for (const QString &key :
             {u"consumptionNum"_s, u"buyCarNum"_s, u"uploadNum"_s, u"economicNum"_s, u"collectNum"_s})
            QCOMPARE(before.value(key), QJsonValue(0));
        QCOMPARE(before.value(u"recomedCoe"_s).toString(), u"VM345678"_s);
        // The user is added here, so both rows act on newUser. Status "0" is success for these
        // endpoints.
        params.insert(u"mobileNo"_s, newUser);
        QCOMPARE(client.post(endpoint, params).value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(data(u"myOrderInfo"_s, newUser).value(count), QJsonValue(1));
    }

    void shareIsRewardedOnce()
    {
        // newUser's 100 coins all come from the registration reward, and nothing has been earned
        // by sharing yet.
        QCOMPARE(data(u"memberInfo"_s, newUser).value(u"goldNum"_s), QJsonValue(100));
        QCOMPARE(earned(newUser, u"分享奖励"_s), 0);
        const QJsonObject memo = data(u"shareMemo"_s, newUser);
        // The share text carries the user's code, and both the image and the download link must be
        // served.
        QVERIFY(memo.value(u"memo"_s).toString().contains(u"VM345678"_s));
        QCOMPARE(client.status(memo.value(u"imagePath"_s).toString()), 200);
        QCOMPARE(client.status(memo.value(u"downUrl"_s).toString()), 200);

        // The totals are the same after each of the two callbacks: the first adds 10 coins and the
        // second adds nothing.
        for (int share = 0; share < 2; ++share) {
            QCOMPARE(client.post(u"shareCallBack"_s, {{u"mobileNo"_s, newUser}}).value(u"status"_s).toString(), u"0"_s);
            QCOMPARE(data(u"memberInfo"_s, newUser).value(u"goldNum"_s), QJsonValue(110));
            QCOMPARE(earned(newUser, u"分享奖励"_s), 10);
            QCOMPARE(earned(newUser, u"注册奖励"_s), 100);
        }
        // The demo user still has 520 coins, so one user's sharing leaves the others alone.
        QCOMPARE(data(u"memberInfo"_s, demoUser).value(u"goldNum"_s), QJsonValue(520));
    }

    void consumptionLogPagesWithPageSize_data()
    {
        QTest::addColumn<QJsonValue>("page");
        QTest::addColumn<QJsonValue>("pageSize");
        QTest::addColumn<QList<int>>("coins");
        // The demo log holds two records, newest 30 then 5. With a page size of 1, page 2 is the 5
        // and page 3 is past the end. A page size of 1e9 gives an empty page rather than
        // everything.
        QTest::newRow("newest first") << QJsonValue(1) << QJsonValue(20) << QList<int>{30, 5};
        QTest::newRow("second page of one") << QJsonValue(2) << QJsonValue(1) << QList<int>{5};
        QTest::newRow("past the end") << QJsonValue(3) << QJsonValue(1) << QList<int>{};
        QTest::newRow("page size too large") << QJsonValue(1) << QJsonValue(1e9) << QList<int>{};
    }

    void consumptionLogPagesWithPageSize()
    {
        QFETCH(QJsonValue, page);
        QFETCH(QJsonValue, pageSize);
        QFETCH(QList<int>, coins);
        const QJsonArray records =
            client
                .post(u"goldConsumptionLog"_s,
                      {{u"mobileNo"_s, demoUser}, {u"pageno"_s, page}, {u"pageSize"_s, pageSize}})
                .value(u"data"_s)
                .toArray();
        QList<int> found;
        for (const QJsonValue &record : records) {
            found.append(record.toObject().value(u"consumptionMoney"_s).toInt());
            QVERIFY(!record.toObject().value(u"consumptionTime"_s).toString().isEmpty());
        }
        QCOMPARE(found, coins);
    }

    void avatar()
    {
        const QString standard = client.post(u"getImage"_s, {{u"mobileNo"_s, newUser}}).value(u"data"_s).toString();
        QCOMPARE(client.status(standard), 200);
        const QString uploaded = client.uploadPhoto().value(u"data"_s).toObject().value(u"imagePath"_s).toString();
        // A path that no upload returned is refused with status "1"; the uploaded path is accepted
        // with "0".
        QCOMPARE(client.post(u"setImage"_s, {{u"imagePath"_s, u"/images/ad-1.png"_s}, {u"mobileNo"_s, newUser}})
                     .value(u"status"_s)
                     .toString(),
                 u"1"_s);
        QCOMPARE(client.post(u"setImage"_s, {{u"imagePath"_s, uploaded}, {u"mobileNo"_s, newUser}})
                     .value(u"status"_s)
                     .toString(),
                 u"0"_s);
        QCOMPARE(client.post(u"getImage"_s, {{u"mobileNo"_s, newUser}}).value(u"data"_s).toString(), uploaded);
        // The demo user still gets the standard path, so one user's avatar leaves the others
        // unchanged.
        QCOMPARE(client.post(u"getImage"_s, {{u"mobileNo"_s, demoUser}}).value(u"data"_s).toString(), standard);
    }
};

VELMORA_TEST_MAIN(UserCentreEndpointsTest)
#include "tst_user_centre_endpoints.moc"
