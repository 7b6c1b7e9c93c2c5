/*
 * Reads the reference databases through the shared data managers and checks provinces, cities,
 * districts, brands, series, models and colours against known rows. Each manager comes as a
 * business set and an evaluation set with ids of its own, and models reach their children through
 * the manager of their source type. ResourcesAt swaps the resources folder for a single test, so
 * the test can read a fixture written with writeDatabase, or an empty folder, in place of the
 * usual files. Lookups by id take the id as a plain value and answer with std::optional, which is
 * empty when no row matches.
 */
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSeriesDataManager.h"
#include "core/refdata/TNCarColorsDataManager.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "core/refdata/TNCarSeriesSectionModel.h"
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNDistrictModel.h"
#include "core/refdata/TNProvinceCityDataManager.h"
#include "core/refdata/TNProvinceModel.h"
#include "core/refdata/VMCarBodyColorModel.h"
#include "platform/base/Paths.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Names in list order, for comparing whole lists.
template <typename Model>
QStringList namesOf(const QList<std::shared_ptr<Model>> &models)
{
    QStringList names;
    for (const auto &model : models)
        names.append(model->name);
    return names;
}

// Returns the first model with the given name, or null; tests check the result with QVERIFY
// wherever a miss is possible.
template <typename Model>
std::shared_ptr<Model> named(const QList<std::shared_ptr<Model>> &models, const QString &name)
{
    for (const auto &model : models) {
        if (model->name == name)
            return model;
    }
    return nullptr;
}

// Points the resources at another folder for one test, and back at its end.
class ResourcesAt
{
public:
    // Saves the current folder before switching, so the destructor restores it even when a failed
    // check ends the test early.
    explicit ResourcesAt(const QString &path)
        : m_saved(Paths::resourcesDirectory())
    {
        Paths::setResourcesDirectory(path);
    }
    ~ResourcesAt() { Paths::setResourcesDirectory(m_saved); }

private:
    QString m_saved;
};

// Creates the file if it is missing and runs the script, returning true only if both steps
// succeed. sqlite3_close runs in every case, because sqlite3_open can hand back a handle even when
// it fails, and closing null does nothing.
bool writeDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // Short-circuit: the script is not run when the open fails.
    const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

class ReferenceDatabasesTest : public QObject
{
    Q_OBJECT

private:
    // References to the process-wide managers, so every test reads the same instances.
    TNProvinceCityDataManager &regions = TNProvinceCityDataManager::sharedDataManager();
    TNProvinceCityDataManager &evaRegions = TNProvinceCityDataManager::sharedChe300DataManager();

private slots:
    // Every test relies on cars.db being present in the resources folder.
    void initTestCase() { QVERIFY(QFile::exists(Paths::resourcePath(u"cars.db"_s))); }

    void sharedManagersReadTheirSet()
    {
        QCOMPARE(TNCarBrandSeriesDataManager::sharedDataManager().sourceType, TNSourceTypeNormal);
        QCOMPARE(TNCarBrandSeriesDataManager::sharedChe300DataManager().sourceType, TNSourceTypeEvaluation);
        // The value 7, which has no name here, selects the evaluation manager; TNSourceTypeNormal
        // selects the business one.
        QCOMPARE(&TNProvinceCityDataManager::forSourceType(TNSourceType(7)), &evaRegions);
        QCOMPARE(&TNProvinceCityDataManager::forSourceType(TNSourceTypeNormal), &regions);
    }

    void provincesCitiesAndDistricts()
    {
        const auto provinces = regions.provinceList();
        // There are 31 provinces, each with a two-digit code.
        QCOMPARE(provinces.size(), 31);
        for (const auto &p : provinces) {
            QCOMPARE(p->code.size(), 2); // level-1 rows only
            QCOMPARE(p->sourceType, TNSourceTypeNormal);
        }
        const auto jiangsu = named(provinces, u"江苏省"_s);
        QVERIFY(jiangsu);
        QCOMPARE(jiangsu->code, u"32"_s);

        const auto cities = regions.cityListByProvinceModel(jiangsu);
        // Cities carry four-digit codes that start with the province's code: Jiangsu's "32" gives
        // Xuzhou "3203".
        QCOMPARE(cities.size(), 13);
        QCOMPARE(cities.first()->name, u"南京市"_s); // database order
        for (const auto &c : cities) {
            QVERIFY(c->code.startsWith(u"32"_s) && c->code.size() == 4);
            QCOMPARE(c->parentProvinceModel(), jiangsu);
        }
        const auto xuzhou = named(cities, u"徐州市"_s);
        QCOMPARE(xuzhou->code, u"3203"_s);

        // District codes extend the city's code: Suining is "320324" under "3203".
        const auto districts = regions.districtListByCityModel(xuzhou);
        const auto suining = named(districts, u"睢宁县"_s);
        QVERIFY(suining);
        QCOMPARE(suining->code, u"320324"_s);
        QCOMPARE(suining->parentCityModel(), xuzhou);
    }

    void evaluationSetHasItsOwnIdsAndNoDistricts()
    {
        // The same 31 provinces appear with different ids: Jiangsu is "10" here against "32" in
        // the business set.
        const auto provinces = evaRegions.provinceList();
        QCOMPARE(provinces.size(), 31);
        const auto jiangsu = named(provinces, u"江苏省"_s);
        QCOMPARE(jiangsu->code, u"10"_s);
        QCOMPARE(jiangsu->sourceType, TNSourceTypeEvaluation);
        // The model's own list asks the manager of its set.
        const auto xuzhou = named(jiangsu->cityList(), u"徐州市"_s);
        QVERIFY(xuzhou);
        QCOMPARE(xuzhou->code, u"76"_s);
        // Neither the manager nor the model's own list gives districts in this set.
        QVERIFY(evaRegions.districtListByCityModel(xuzhou).isEmpty());
        QVERIFY(xuzhou->districtList().isEmpty());
    }

    // Readings stored with the data put places under the letter of their spoken name,
    // where reading the characters out of context would not.
    void placesCarryTheirStoredReadings()
    {
        // Both sets must carry the same stored readings.
        for (TNProvinceCityDataManager *set : {&regions, &evaRegions}) {
            const auto hunan = named(set->provinceList(), u"湖南省"_s);
            QVERIFY(hunan);
            QCOMPARE(hunan->sortString(), u"HU NAN SHENG"_s);
            const auto changsha = named(hunan->cityList(), u"长沙市"_s);
            QVERIFY(changsha);
            QCOMPARE(changsha->firstLetter(), u'C');
            QCOMPARE(changsha->sortString(), u"CHANG SHA SHI"_s);
            const auto xiamen = named(named(set->provinceList(), u"福建省"_s)->cityList(), u"厦门市"_s);
            QVERIFY(xiamen);
            QCOMPARE(xiamen->firstLetter(), u'X');
        }
        // This is checked in the business set only.
        const auto chongqing = named(regions.provinceList(), u"重庆市"_s);
        QCOMPARE(chongqing->firstLetter(), u'C');
        const auto xuzhou = named(named(regions.provinceList(), u"江苏省"_s)->cityList(), u"徐州市"_s);
        QCOMPARE(named(xuzhou->districtList(), u"睢宁县"_s)->sortString(), u"SUI NING XIAN"_s);
    }

    void cityNameByCityId_data()
    {
        QTest::addColumn<bool>("evaluation");
        QTest::addColumn<QString>("cityId");
        QTest::addColumn<QString>("name"); // null: no name
        // The lookup goes by the row's id column, not its code: id "11067" finds 睢宁县, whose code
        // is "320324".
        QTest::newRow("served city") << false << u"11067"_s << u"睢宁县"_s;
        QTest::newRow("no such id") << false << u"99"_s << QString();
        QTest::newRow("empty id") << false << QString() << QString();
        // Ids that hold SQL text are taken as plain values and match no row.
        QTest::newRow("SQL in the id") << false << u"11067 OR 1=1"_s << QString();
        QTest::newRow("quoted SQL in the id") << false << u"0' OR '1'='1"_s << QString();
        QTest::newRow("evaluation set") << true << u"76"_s << u"徐州市"_s;
        QTest::newRow("evaluation, SQL in the id") << true << u"32 OR 1=1"_s << QString();
    }

    void cityNameByCityId()
    {
        QFETCH(bool, evaluation);
        QFETCH(QString, cityId);
        QFETCH(QString, name);
        const auto found = (evaluation ? evaRegions : regions).cityNameByCityId(cityId);
        // A null expected name means the lookup must return no value at all, not an empty string.
        QCOMPARE(found.has_value(), !name.isNull());
        if (found)
            QCOMPARE(*found, name);
    }

    void cityIdByCityName()
    {
        // The reverse lookup answers codes rather than ids, as a list; a quoted name matches
        // nothing.
        QCOMPARE(regions.cityIdByCityName(u"睢宁县"_s), QStringList{u"320324"_s});
        QVERIFY(regions.cityIdByCityName(u"睢宁县' OR '1'='1"_s).isEmpty());
    }

    void brandsSeriesAndModels()
    {
        auto &cars = TNCarBrandSeriesDataManager::sharedDataManager();
        const auto brands = cars.brandList();
        // At least 40 brands are listed.
        QVERIFY(brands.size() >= 40);
        QVERIFY(!named(brands, u"萨博"_s)); // bused 0
        const auto vw = named(brands, u"大众"_s);
        QCOMPARE(vw->code, u"16"_s);
        QCOMPARE(vw->icon, u"brand_16"_s);
        QCOMPARE(vw->firstLetter(), u'D');
        // A brand's sort string is its id, so brands are ordered by id within each letter.
        QCOMPARE(vw->sortString(), u"16"_s);

        const auto groups = cars.seriesSectionListByBrandModel(vw);
        // Series groups come in database order, and each points back to its brand.
        QCOMPARE(namesOf(groups), QStringList({u"一汽-大众"_s, u"上汽大众"_s, u"大众(进口)"_s}));
        QCOMPARE(groups.at(1)->parentBrandModel(), vw);
        const auto lavida = named(cars.seriesListBySeriesSectionModel(groups.at(1)), u"朗逸"_s);
        QCOMPARE(lavida->code, u"65"_s);
        QCOMPARE(lavida->parentSeriesSectionModel(), groups.at(1));
        const auto models = cars.modelListBySeriesModel(lavida);
        QCOMPARE(models.size(), 3);
        QCOMPARE(models.first()->parentSeriesModel(), lavida);

        // The same car under the valuation service's ids.
        const auto evaVw = named(TNCarBrandSeriesDataManager::sharedChe300DataManager().brandList(), u"大众"_s);
        // The evaluation set numbers the same cars differently: 大众 "16" becomes "1016", and 朗逸
        // "65" becomes "10065".
        QCOMPARE(evaVw->code, u"1016"_s);
        const auto evaGroups = evaVw->seriesSectionList();
        QCOMPARE(evaGroups.size(), 3);
        QCOMPARE(evaGroups.first()->sourceType, TNSourceTypeEvaluation);
        QCOMPARE(named(evaGroups.at(1)->seriesList(), u"朗逸"_s)->code, u"10065"_s);
    }

    void listedColours()
    {
        const auto &colours = TNCarColorsDataManager::sharedDataManager();
        const auto body = colours.carBodyColorList();
        const auto interior = colours.carInteriorColorList();
        QCOMPARE(body.size(), 16);
        QCOMPARE(interior.size(), 7);
        QVERIFY(!namesOf(body).contains(u"珍珠白"_s)); // bused 0
        QVERIFY(!namesOf(interior).contains(u"驼色"_s));
        QCOMPARE(body.first()->code, u"1"_s);
        QCOMPARE(body.first()->name, u"白色"_s);
        // Every hex value is "#" followed by six upper-case hex digits.
        const QRegularExpression hex(u"^#[0-9A-F]{6}$"_s);
        for (const auto &c : body + interior)
            QVERIFY2(hex.match(c->hex).hasMatch(), qPrintable(c->hex));
    }

    void childListIsReadOnce()
    {
        const auto jiangsu = named(regions.provinceList(), u"江苏省"_s);
        const auto first = jiangsu->cityList();
        QTemporaryDir empty;
        // After the switch, new reads find no database.
        ResourcesAt elsewhere(empty.path());
        // The database is gone now; only the kept list can answer.
        QVERIFY(regions.provinceList().isEmpty());
        // The province kept the city list from its first read, which still compares equal.
        QCOMPARE(jiangsu->cityList(), first);
    }

    // The file is opened once and stays open: even gone from the folder, it still answers.
    void databaseStaysOpen()
    {
        QTemporaryDir dir;
        // A one-row fixture: id 7, code "1", name 甲.
        QVERIFY(writeDatabase(dir.filePath(u"cars.db"_s), R"(
            CREATE TABLE nor_city (id INTEGER, code TEXT, name TEXT, level INTEGER, parentId TEXT, pinyin TEXT);
            INSERT INTO nor_city VALUES (7, '1', '甲', 2, NULL, NULL);
        )"));
        ResourcesAt fixture(dir.path());
        QCOMPARE(regions.cityNameByCityId(u"7"_s), std::optional<QString>(u"甲"_s));
        // After the file is removed, the row is still readable, on repeated calls too.
        QVERIFY(QFile::remove(dir.filePath(u"cars.db"_s)));
        QCOMPARE(regions.cityNameByCityId(u"7"_s), std::optional<QString>(u"甲"_s));
        QCOMPARE(regions.cityNameByCityId(u"7"_s), std::optional<QString>(u"甲"_s));
    }

    void missingDatabasesGiveEmptyAnswers()
    {
        QTemporaryDir empty;
        ResourcesAt elsewhere(empty.path());
        QVERIFY(TNCarColorsDataManager::sharedDataManager().carBodyColorList().isEmpty());
        QVERIFY(TNCarColorsDataManager::sharedDataManager().carInteriorColorList().isEmpty());
        QVERIFY(TNCarBrandSeriesDataManager::sharedDataManager().brandList().isEmpty());
        QVERIFY(!regions.cityNameByCityId(u"11067"_s));
        // The managers open the database read-only, so asking creates no empty cars.db.
        QVERIFY(!QFile::exists(empty.filePath(u"cars.db"_s))); // a read-only open creates nothing
    }

    void oddRowsOfAFixtureDatabase()
    {
        QTemporaryDir dir;
        // Two brands, one with a NULL icon and initial; two cities sharing id 5; and one level-1
        // row.
        QVERIFY(writeDatabase(dir.filePath(u"cars.db"_s), R"(
            CREATE TABLE nor_brand (brand_id INTEGER, brand_name TEXT, brand_icon TEXT, brand_initial TEXT, bused INTEGER);
            INSERT INTO nor_brand VALUES (1, '红旗', NULL, NULL, 1), (2, 'smart', 'brand_2', 's', 1);
            CREATE TABLE nor_city (id INTEGER, code TEXT, name TEXT, level INTEGER, parentId TEXT, pinyin TEXT);
            INSERT INTO nor_city VALUES (5, '1', '甲', 2, NULL, NULL), (5, '2', '乙', 2, NULL, NULL),
                                        (6, '3', '北京市', 1, NULL, NULL);
        )"));
        ResourcesAt fixture(dir.path());
        const auto brands = TNCarBrandSeriesDataManager::sharedDataManager().brandList();
        QCOMPARE(brands.size(), 2);
        // A NULL column arrives as a null QString.
        QVERIFY(brands.at(0)->icon.isNull());
        QCOMPARE(brands.at(0)->firstLetter(), u'H');                                 // no initial: from the name
        QCOMPARE(brands.at(1)->firstLetter(), u's');                                 // as stored
        QCOMPARE(regions.cityNameByCityId(u"5"_s), std::optional<QString>(u"乙"_s)); // the last match
        // A place stored without a reading takes it from its name.
        const auto provinces = regions.provinceList();
        // Only level-1 rows count as provinces.
        QCOMPARE(provinces.size(), 1);
        QCOMPARE(provinces.first()->sortString(), u"BEI JING SHI"_s);
        // A table the fixture lacks fails quietly.
        QVERIFY(TNCarBrandSeriesDataManager::sharedChe300DataManager().brandList().isEmpty());
    }
};

VELMORA_LOGIC_TEST_MAIN(ReferenceDatabasesTest)
#include "tst_reference_databases.moc"
