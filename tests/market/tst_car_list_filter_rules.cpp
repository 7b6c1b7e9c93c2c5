/*
 * Checks CarListFilterRules as a plain object with no screen around it. A fresh instance must hold
 * the default rules object. Each segment choice must rewrite only the minimum and maximum keys of
 * its own row. updateFilterRules must keep only string and number values. Each test builds its
 * expected object from unlimited() and inserts only the keys it expects to change, so every key it
 * leaves out must still hold its default.
 */
#include "market/CarListFilterRules.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

using Row = CarListFilterRules::SegmentRow;
using Choices = QList<QPair<Row, int>>;

namespace {

// The default rules object, parsed from JSON so that its numbers are stored as doubles, as
// QJsonValue holds them. A key missing from the class's defaults, or one added to them, fails
// every comparison in this file.
QJsonObject unlimited()
{
    return QJsonDocument::fromJson(R"({"cityId": "", "brandId": "", "carColorId": "", "minCarAge": 0,
        "maxCarAge": 999, "minMiles": 0, "maxMiles": 9999, "minPrice": 0, "maxPrice": 9999, "carType": 2})")
        .object();
}

} // namespace

class CarListFilterRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // The whole-object comparison cannot tell a text "0" from a number 0, so the value kinds are
    // checked on their own below.
    void startsUnlimited()
    {
        CarListFilterRules rules;
        QCOMPARE(rules.filterRules(), unlimited());
        // Ids are texts and ranges numbers, as the car list copies them.
        QVERIFY(rules.filterRules().value(u"cityId"_s).isString());
        QVERIFY(rules.filterRules().value(u"maxPrice"_s).isDouble());
    }

    // Each data row lists (row, segment) choices applied in order and the keys they should change.
    // A later choice in the same row overwrites an earlier one: Age 1 then Age 0 ends at 1 to 2.
    // Lower bounds step one past the previous segment's top (Price 1 gives 11 to 20), while the
    // top Price and Mileage segments start at the previous top itself (Price 2 gives 20, Mileage 2
    // gives 10).
    void segmentChoices_data()
    {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QJsonObject>("changed");

        QTest::newRow("2~5年") << Choices{{Row::Age, 1}} << QJsonObject{{u"minCarAge"_s, 3}, {u"maxCarAge"_s, 4}};
        QTest::newRow("2~5年 then 0~2年")
            << Choices{{Row::Age, 1}, {Row::Age, 0}} << QJsonObject{{u"minCarAge"_s, 1}, {u"maxCarAge"_s, 2}};
        QTest::newRow("5年以上") << Choices{{Row::Age, 2}} << QJsonObject{{u"minCarAge"_s, 5}, {u"maxCarAge"_s, 999}};
        QTest::newRow("10万以上 km") << Choices{{Row::Mileage, 2}}
                                     << QJsonObject{{u"minMiles"_s, 10}, {u"maxMiles"_s, 9999}};
        QTest::newRow("5~10万 km") << Choices{{Row::Mileage, 2}, {Row::Mileage, 1}}
                                   << QJsonObject{{u"minMiles"_s, 6}, {u"maxMiles"_s, 10}};
        QTest::newRow("0~5万 km") << Choices{{Row::Mileage, 0}} << QJsonObject{{u"minMiles"_s, 0}, {u"maxMiles"_s, 5}};
        QTest::newRow("10~20万 yuan") << Choices{{Row::Price, 1}}
                                      << QJsonObject{{u"minPrice"_s, 11}, {u"maxPrice"_s, 20}};
        QTest::newRow("20万以上 yuan") << Choices{{Row::Price, 2}}
                                       << QJsonObject{{u"minPrice"_s, 20}, {u"maxPrice"_s, 9999}};
        QTest::newRow("0~10万 yuan") << Choices{{Row::Price, 0}}
                                     << QJsonObject{{u"minPrice"_s, 0}, {u"maxPrice"_s, 10}};
        // The CarType segment index is stored as it is, so 新车 after 二手车 writes 0.
        QTest::newRow("二手车") << Choices{{Row::CarType, 1}} << QJsonObject{{u"carType"_s, 1}};
        QTest::newRow("二手车 then 新车")
            << Choices{{Row::CarType, 1}, {Row::CarType, 0}} << QJsonObject{{u"carType"_s, 0}};
        QTest::newRow("one row leaves the others")
            << Choices{{Row::Price, 2}, {Row::Age, 0}}
            << QJsonObject{{u"minPrice"_s, 20}, {u"maxPrice"_s, 9999}, {u"minCarAge"_s, 1}, {u"maxCarAge"_s, 2}};
        // An index past the row's segment count, or a negative one, leaves every rule at its
        // default.
        QTest::newRow("no such segment") << Choices{{Row::CarType, 2}, {Row::Age, -1}} << QJsonObject();
    }

    void segmentChoices()
    {
        QFETCH(Choices, choices);
        QFETCH(QJsonObject, changed);
        CarListFilterRules rules;
        // All choices go to one instance in order, so a later choice in a row sees what the
        // earlier one wrote.
        for (const auto &[row, segment] : choices)
            rules.segValueChange(row, segment);
        // Overlays the changed keys on the defaults, so the data rows list only what differs.
        QJsonObject expected = unlimited();
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(rules.filterRules(), expected);
    }

    // The titles must follow the index order that segValueChange uses; for example, Age index 1 is
    // 2~5年 and writes 3 to 4.
    void segmentTitles()
    {
        QCOMPARE(CarListFilterRules::segmentTitles(Row::Age), QStringList({u"0~2年"_s, u"2~5年"_s, u"5年以上"_s}));
        QCOMPARE(CarListFilterRules::segmentTitles(Row::Mileage),
                 QStringList({u"0~5万"_s, u"5~10万"_s, u"10万以上"_s}));
        QCOMPARE(CarListFilterRules::segmentTitles(Row::Price),
                 QStringList({u"0~10万"_s, u"10~20万"_s, u"20万以上"_s}));
        QCOMPARE(CarListFilterRules::segmentTitles(Row::CarType), QStringList({u"新车"_s, u"二手车"_s}));
    }

    // Only strings and numbers are kept. A null, an array or a bool leaves the earlier value in
    // place, so cityId keeps 3203 after the null and carColorId keeps its default. A number given
    // for an id key is stored as a number: brandId becomes 4, not "4".
    void onlyTextsAndNumbersAreStored()
    {
        CarListFilterRules rules;
        rules.updateFilterRules(u"cityId"_s, u"3203"_s);
        rules.updateFilterRules(u"brandId"_s, 4);
        rules.updateFilterRules(u"cityId"_s, QJsonValue());
        rules.updateFilterRules(u"carColorId"_s, QJsonArray{u"1"_s});
        rules.updateFilterRules(u"carColorId"_s, true);
        QJsonObject expected = unlimited();
        expected.insert(u"cityId"_s, u"3203"_s);
        expected.insert(u"brandId"_s, 4);
        QCOMPARE(rules.filterRules(), expected);
    }
};

VELMORA_LOGIC_TEST_MAIN(CarListFilterRulesTest)
#include "tst_car_list_filter_rules.moc"
