/*
 * Checks how HomeRoute::forAdvertisement turns one advertisement object into a route kind, a car
 * id and, for web pages only, a memo. A data table drives the main case: each row's JSON text is
 * parsed, routed, and its kind and car id compared. The remaining cases check that only the web
 * route keeps the memo, that a feature type is logged under the velmora.app category, and which
 * kinds name a storyboard scene.
 */
#include "core/app/HomeRoute.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

// Lets QTest keep HomeRoute::Kind in a data column and QFETCH read it back;
// addColumn<HomeRoute::Kind> needs the type registered.
Q_DECLARE_METATYPE(HomeRoute::Kind)

// One table decides where every advertisement leads.
class HomeRouteTest : public QObject
{
    Q_OBJECT

private slots:
    void advertisementsLeadWhereTheTableSays_data()
    {
        // Kept as JSON text and parsed in the test itself, so a row can hold values such as 1e20
        // or null exactly as a server would send them.
        QTest::addColumn<QString>("advertisement"); // JSON
        QTest::addColumn<HomeRoute::Kind>("kind");
        QTest::addColumn<QString>("carId");
        using K = HomeRoute::Kind;
        QTest::newRow("type 1 web page") << uR"({"carId":"","type":"1","memo":"<p>a</p>"})"_s << K::WebAdvertisement
                                         << QString();
        QTest::newRow("type 2 car wash") << uR"({"carId":"","type":"2"})"_s << K::CarWash << QString();
        QTest::newRow("type 3 body repair") << uR"({"carId":"","type":"3"})"_s << K::BodyRepair << QString();
        QTest::newRow("type 4 car list") << uR"({"carId":"","type":"4"})"_s << K::CarList << QString();
        QTest::newRow("type 5 sell car") << uR"({"carId":"","type":"5"})"_s << K::SellCar << QString();
        QTest::newRow("type 6 purchase order") << uR"({"carId":"","type":"6"})"_s << K::PurchaseOrder << QString();
        QTest::newRow("type 7 price evaluation") << uR"({"carId":"","type":"7"})"_s << K::PriceEvaluation << QString();
        QTest::newRow("type 8 nothing") << uR"({"carId":"","type":"8"})"_s << K::None << QString();
        QTest::newRow("type 0 nothing") << uR"({"carId":"","type":"0"})"_s << K::None << QString();
        // A JSON number reads like its string: 3 leads to body repair just as "3" does.
        QTest::newRow("type as a number") << uR"({"carId":"","type":3})"_s << K::BodyRepair << QString();
        // Leading digits count even with text after them: "2号" reads as 2, the car wash.
        QTest::newRow("type with text after it") << uR"({"carId":"","type":"2号"})"_s << K::CarWash << QString();
        // Text that starts with no digit gives no number, so nothing opens.
        QTest::newRow("type not a number") << uR"({"carId":"","type":"洗车"})"_s << K::None << QString();
        // A number beyond the table, like 1e20, opens nothing rather than wrapping round to a
        // valid type.
        QTest::newRow("type huge") << uR"({"carId":"","type":1e20})"_s << K::None << QString();
        QTest::newRow("type missing") << uR"({"carId":""})"_s << K::None << QString();
        // A car id of "0" wins over the type: even type 1, a web page, leads to the car list, and
        // the returned car id stays empty.
        QTest::newRow("car id 0 whatever the type") << uR"({"carId":"0","type":"1"})"_s << K::CarList << QString();
        QTest::newRow("car id 0 without type") << uR"({"carId":"0"})"_s << K::CarList << QString();
        // Any other non-empty car id wins too and is passed on, so type 2 here is ignored.
        QTest::newRow("car id opens that car") << uR"({"carId":"1234","type":"2"})"_s << K::CarDetail << u"1234"_s;
        QTest::newRow("car id as a number") << uR"({"carId":1234})"_s << K::CarDetail << u"1234"_s;
        // No car id at all reads as the empty one: its type decides, never a car without an id.
        QTest::newRow("car id missing") << uR"({"type":"2"})"_s << K::CarWash << QString();
        // A null car id counts as none, so type 9, outside the table, gives None rather than a
        // car.
        QTest::newRow("car id null") << uR"({"carId":null,"type":"9"})"_s << K::None << QString();
        QTest::newRow("empty advertisement") << u"{}"_s << K::None << QString();
    }

    void advertisementsLeadWhereTheTableSays()
    {
        QFETCH(QString, advertisement);
        QFETCH(HomeRoute::Kind, kind);
        QFETCH(QString, carId);
        // Every row is valid JSON, so the parsed object always holds the row's fields.
        const HomeRoute route = HomeRoute::forAdvertisement(QJsonDocument::fromJson(advertisement.toUtf8()).object());
        QCOMPARE(route.kind, kind);
        QCOMPARE(route.carId, carId);
    }

    void webAdvertisementCarriesItsMemo()
    {
        const HomeRoute route =
            HomeRoute::forAdvertisement({{u"carId"_s, u""_s}, {u"type"_s, u"1"_s}, {u"memo"_s, u"<h2>新车</h2>"_s}});
        QCOMPARE(route.memo, u"<h2>新车</h2>"_s);
        const HomeRoute other =
            HomeRoute::forAdvertisement({{u"carId"_s, u""_s}, {u"type"_s, u"2"_s}, {u"memo"_s, u"<h2>新车</h2>"_s}});
        // The same memo under type 2 is dropped: only a web advertisement carries it.
        QVERIFY(other.memo.isEmpty());
    }

    // A feature advertisement's type goes to the app's log, read as the number it leads by.
    void featureTypeIsLogged()
    {
        // A captureless lambda can reach only static state; clearing keeps lines from an earlier
        // run out of the comparison.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                logged.append(QString::fromLatin1(context.category) + u": "_s + message);
            });
        // Logged as 2, the number it was routed by, not as the raw text.
        HomeRoute::forAdvertisement({{u"carId"_s, u""_s}, {u"type"_s, u"2号"_s}});
        // With a car id this routes to the car, which logs nothing; so the expected list has
        // exactly one line.
        HomeRoute::forAdvertisement({{u"carId"_s, u"1234"_s}, {u"type"_s, u"5"_s}});
        // Restored before the comparison, so later output reaches the previous handler again.
        qInstallMessageHandler(previous);
        QCOMPARE(logged, QStringList{u"velmora.app: advertisement type 2"_s});
    }

    void sceneRoutesNameTheirScenes()
    {
        QCOMPARE(HomeRoute::sceneIdentifier(HomeRoute::Kind::CarList), u"carListVc"_s);
        QCOMPARE(HomeRoute::sceneIdentifier(HomeRoute::Kind::PurchaseOrder), u"orderManageVc"_s);
        QCOMPARE(HomeRoute::sceneIdentifier(HomeRoute::Kind::PriceEvaluation), u"judgePrice"_s);
        // Car detail opens through its own entry with a car id, so it names no scene.
        QVERIFY(HomeRoute::sceneIdentifier(HomeRoute::Kind::CarDetail).isEmpty());
    }
};

VELMORA_LOGIC_TEST_MAIN(HomeRouteTest)
#include "tst_home_route.moc"
