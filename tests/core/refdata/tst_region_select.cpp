/*
 * Drives the region pickers from the province list through to an answer. openPicker sets up a
 * province picker with a source set, a selection lever and the unlimited option, pushes it, and
 * records each answer as three described parts before popping back to the root. Tapping a province
 * pushes one of two screens: a lettered city list, or, for the district lever on the business set,
 * a screen with one section per city whose rows are that city's districts. Answers arrive after
 * the delay set in initTestCase, so the tests wait for them with the QTRY macros.
 */
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNCitySelectOfCityDistrictViewController.h"
#include "core/refdata/TNCitySelectOfCityViewController.h"
#include "core/refdata/TNCitySelectOfProvinceViewController.h"
#include "core/refdata/TNDistrictModel.h"
#include "core/refdata/TNProvinceModel.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;
using namespace PickerTestSupport;

class RegionSelectTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PickerStack> stack;
    // Each answer holds province, city and district, each as "name:code" or "-".
    QList<QStringList> answers;

    TNCitySelectOfProvinceViewController *openPicker(TNSourceType sourceType, TNSelectLever lever, bool unlimited)
    {
        auto *picker = new TNCitySelectOfProvinceViewController;
        picker->setSourceType(sourceType);
        picker->setSelectLever(lever);
        picker->setAllowUnlimited(unlimited);
        picker->setCompleteBlock([this](const auto &province, const auto &city, const auto &district) {
            answers.append({describe(province), describe(city), describe(district)});
            stack->nav()->popToViewController(stack->root(), true);
        });
        stack->nav()->pushViewController(picker, true);
        return picker;
    }

private slots:
    void initTestCase() { ReferencePickerScreen::setAnswerDelay(20); }
    void init()
    {
        stack = std::make_unique<PickerStack>();
        answers.clear();
    }
    void cleanup() { stack.reset(); }

    void provincesInLetterSections()
    {
        auto *picker = openPicker(TNSourceTypeNormal, TNSelectLeverLast, false);
        // Provinces sit in letter sections, and the side index lists the same titles as the
        // section headers.
        QCOMPARE(picker->title(), u"选择省份"_s);
        TableView *table = stack->table();
        QCOMPARE(table->headerTitleForSection(0), u"A"_s);
        QCOMPARE(rowTexts(table, 0), QStringList{u"安徽省"_s});
        QCOMPARE(table->sectionIndexTitles(), sectionTitles(table));
        const QStringList j = rowTexts(table, int(sectionTitles(table).indexOf(u"J"_s)));
        // "JI LIN" sorts before "JIANG SU" because the space after JI precedes A; "JIANG SU" comes
        // before "JIANG XI" because S precedes X.
        QCOMPARE(j, QStringList({u"吉林省"_s, u"江苏省"_s, u"江西省"_s}));
    }

    void districtsOfTheBusinessSet()
    {
        openPicker(TNSourceTypeNormal, TNSelectLeverLast, false);
        QVERIFY(tapRow(stack->table(), u"江苏省"_s));
        auto *cities = qobject_cast<TNCitySelectOfCityDistrictViewController *>(stack->top());
        QVERIFY(cities);
        QCOMPARE(cities->title(), u"江苏省"_s);
        // One section per city in database order; the index names the cities.
        TableView *table = stack->table();
        const QStringList names = sectionTitles(table);
        QCOMPARE(names.mid(0, 3), QStringList({u"南京市"_s, u"无锡市"_s, u"徐州市"_s}));
        QCOMPARE(table->sectionIndexTitles(), names);
        // Section 2 is 徐州市, so its rows include that city's districts.
        QVERIFY(rowTexts(table, 2).contains(u"睢宁县"_s));

        QVERIFY(tapRow(table, u"睢宁县"_s));
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), QStringList({u"江苏省:32"_s, u"徐州市:3203"_s, u"睢宁县:320324"_s}));
        // The completion block has popped back to the root.
        QCOMPARE(stack->top(), stack->root());
    }

    void cityAnswers_data()
    {
        QTest::addColumn<unsigned int>("sourceType");
        QTest::addColumn<unsigned int>("lever");
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("business set, city lever") << unsigned(TNSourceTypeNormal) << unsigned(TNSelectLeverSecond)
                                                  << QStringList{u"江苏省:32"_s, u"徐州市:3203"_s, u"-"_s};
        // The evaluation set has no districts, so even the district lever stops at the city list
        // and the district part answers "-".
        QTest::newRow("evaluation set, district lever")
            << unsigned(TNSourceTypeEvaluation) << unsigned(TNSelectLeverLast)
            << QStringList{u"江苏省:10"_s, u"徐州市:76"_s, u"-"_s};
        QTest::newRow("evaluation set, city lever") << unsigned(TNSourceTypeEvaluation) << unsigned(TNSelectLeverSecond)
                                                    << QStringList{u"江苏省:10"_s, u"徐州市:76"_s, u"-"_s};
    }

    void cityAnswers()
    {
        QFETCH(unsigned int, sourceType);
        QFETCH(unsigned int, lever);
        QFETCH(QStringList, answer);
        openPicker(TNSourceType(sourceType), TNSelectLever(lever), false);
        QVERIFY(tapRow(stack->table(), u"江苏省"_s));
        // Every data row reaches the plain city list, indexed by letter.
        auto *cities = qobject_cast<TNCitySelectOfCityViewController *>(stack->top());
        QVERIFY(cities);
        QCOMPARE(cities->title(), u"江苏省"_s);
        QCOMPARE(stack->table()->sectionIndexTitles().first(), u"C"_s); // 常州市
        QVERIFY(tapRow(stack->table(), u"徐州市"_s));
        QVERIFY(tapRow(stack->table(), u"南京市"_s)); // while answering: ignored
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), answer);
    }

    void unlimitedAnswersNothing()
    {
        auto *picker = openPicker(TNSourceTypeNormal, TNSelectLeverLast, true);
        TableView *table = stack->table();
        // With unlimited on, a "*" section holding one "不限" row comes first.
        QCOMPARE(table->headerTitleForSection(0), u"*"_s);
        QCOMPARE(rowTexts(table, 0), QStringList{u"不限"_s});
        QVERIFY(tapRow(table, u"不限"_s));
        // Right after the tap the picker is still on top, because the answer and the pop come
        // after the delay.
        QCOMPARE(stack->top(), picker);
        QTRY_COMPARE(answers.size(), 1);
        // Choosing 不限 answers all three parts as none.
        QCOMPARE(answers.first(), QStringList({u"-"_s, u"-"_s, u"-"_s}));
    }
};

VELMORA_TEST_MAIN(RegionSelectTest)
#include "tst_region_select.moc"
