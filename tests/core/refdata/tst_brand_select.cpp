/*
 * Tests the brand picker and the series and model screens it pushes, driving them through the
 * table with PickerTestSupport. Each case builds a fresh PickerStack and empties answers.
 * openPicker pushes a picker whose complete block records the three answered levels and the brand
 * object and, by default, pops back to the root. Cases tap rows by their text, then wait with QTRY
 * for the answer, because pickers answer after the delay set through
 * ReferencePickerScreen::setAnswerDelay, which cleanup puts back to 20.
 */
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarBrandSelectOfModelViewController.h"
#include "core/refdata/TNCarBrandSelectOfSeriesViewController.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace PickerTestSupport;

namespace {
// What a caller received: "name:code" per level, "-" for none.
struct Answer
{
    // One entry each for brand, series and model, in that order.
    QStringList levels;
    // Kept so a case can check it is the same object the brand list holds.
    std::shared_ptr<TNCarBrandModel> brand;
};
} // namespace

class BrandSelectTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PickerStack> stack;
    QList<Answer> answers;

    // Pushes a brand picker as the callers do; its answer pops back to the root unless told to stay.
    TNCarBrandSelectOfBrandViewController *openPicker(TNSourceType sourceType, TNSelectLever lever, bool unlimited,
                                                      bool popBack = true)
    {
        auto *picker = new TNCarBrandSelectOfBrandViewController;
        picker->setSourceType(sourceType);
        picker->setSelectLever(lever);
        picker->setAllowUnlimited(unlimited);
        picker->setCompleteBlock([this, popBack](const auto &brand, const auto &series, const auto &model) {
            // describe turns a null level into "-", so a shallow lever answers "-" for the levels
            // below it.
            answers.append({{describe(brand), describe(series), describe(model)}, brand});
            if (popBack)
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
    void cleanup()
    {
        stack.reset();
        // Cases that act while an answer is pending give it time enough on a loaded machine.
        ReferencePickerScreen::setAnswerDelay(20);
    }

    void brandListInLetterSections()
    {
        auto *picker = openPicker(TNSourceTypeNormal, TNSelectLeverFirst, false);
        QCOMPARE(picker->title(), u"选择品牌"_s);
        TableView *table = stack->table();
        const QStringList titles = sectionTitles(table);
        QCOMPARE(titles.first(), u"A"_s);
        QCOMPARE(table->sectionIndexTitles(), titles);
        // Inside a section brands follow their ids as text: 保时捷 (10) before 宝马 (4).
        const QStringList b = rowTexts(table, int(titles.indexOf(u"B"_s)));
        QVERIFY(b.indexOf(u"保时捷"_s) < b.indexOf(u"宝马"_s));
        QVERIFY(!rowTexts(table, int(titles.indexOf(u"S"_s))).contains(u"萨博"_s));

        // Brands show their badge at the left, drawn once the names are on screen.
        table->scrollToRowAtIndexPath({0, 0});
        const auto badge = [table] {
            const auto *icon = table->cellForRowAtIndexPath({0, 0})->findChild<QLabel *>(u"imageView"_s);
            return icon ? icon->pixmap().toImage() : QImage();
        };
        // The badge arrives after the rows, hence QTRY: the image must exist and its centre pixel
        // must not be fully transparent.
        QTRY_VERIFY(!badge().isNull() && qAlpha(badge().pixel(badge().rect().center())) > 0);
    }

    void answersAsDeepAsTheLeverAsks_data()
    {
        QTest::addColumn<unsigned int>("lever");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("titles"); // of the screens pushed
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("brand") << unsigned(TNSelectLeverFirst) << QStringList{u"大众"_s} << QStringList{}
                               << QStringList{u"大众:16"_s, u"-"_s, u"-"_s};
        // "titles" are the titles of the pushed screens, each named after the row tapped to reach
        // it. A brand-level pick pushes nothing.
        QTest::newRow("series") << unsigned(TNSelectLeverSecond) << QStringList{u"大众"_s, u"朗逸"_s}
                                << QStringList{u"大众"_s} << QStringList{u"大众:16"_s, u"朗逸:65"_s, u"-"_s};
        QTest::newRow("model") << unsigned(TNSelectLeverLast)
                               << QStringList{u"丰田"_s, u"卡罗拉"_s, u"2023款 1.5L 精英版"_s}
                               << QStringList{u"丰田"_s, u"卡罗拉"_s}
                               << QStringList{u"丰田:19"_s, u"卡罗拉:75"_s, u"2023款 1.5L 精英版:156"_s};
        // 9 is none of the named levers, and the picker then goes all the way to the model.
        QTest::newRow("any other lever goes to the model")
            << 9u << QStringList{u"本田"_s, u"雅阁"_s, u"2023款 260TURBO 精英版"_s} << QStringList{u"本田"_s, u"雅阁"_s}
            << QStringList{u"本田:6"_s, u"雅阁:23"_s, u"2023款 260TURBO 精英版:48"_s};
    }

    void answersAsDeepAsTheLeverAsks()
    {
        QFETCH(unsigned int, lever);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, answer);
        // The list is taken before any tap, so the answered brand can be compared by identity.
        const auto brands = openPicker(TNSourceTypeNormal, TNSelectLever(lever), false)->brandList();
        QStringList pushed;
        for (const QString &tap : taps) {
            Screen *before = stack->top();
            QVERIFY2(tapRow(stack->table(), tap), qPrintable(tap));
            // Only taps that change the top screen count as pushes; the last tap answers instead.
            if (stack->top() != before)
                pushed.append(stack->top()->title());
        }
        QCOMPARE(pushed, titles);
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first().levels, answer);
        QVERIFY(brands.contains(answers.first().brand)); // the very brand object the list showed
        // popBack is true here, so answering leaves the root on top.
        QCOMPARE(stack->top(), stack->root());
    }

    void unlimitedAnswersNothingAtEveryDepth_data()
    {
        QTest::addColumn<unsigned int>("lever");
        QTest::newRow("model") << unsigned(TNSelectLeverLast);
        QTest::newRow("series") << unsigned(TNSelectLeverSecond);
        QTest::newRow("brand") << unsigned(TNSelectLeverFirst);
    }

    void unlimitedAnswersNothingAtEveryDepth()
    {
        QFETCH(unsigned int, lever);
        auto *picker = openPicker(TNSourceTypeNormal, TNSelectLever(lever), true);
        TableView *table = stack->table();
        // With unlimited allowed, a "*" section holding only 不限 comes before the letter sections.
        // Tapping it answers "-" for all three levels at any lever and pushes nothing.
        QCOMPARE(table->headerTitleForSection(0), u"*"_s);
        QCOMPARE(rowTexts(table, 0), QStringList{u"不限"_s});
        QCOMPARE(table->headerTitleForSection(1), u"A"_s);
        QVERIFY(tapRow(table, u"不限"_s));
        QCOMPARE(stack->top(), picker); // nothing pushed
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first().levels, QStringList({u"-"_s, u"-"_s, u"-"_s}));
    }

    void secondTapWhileAnsweringDoesNothing()
    {
        // The long delay keeps the first answer pending while the second tap lands.
        ReferencePickerScreen::setAnswerDelay(1000);
        auto *picker = openPicker(TNSourceTypeNormal, TNSelectLeverFirst, false, false);
        QVERIFY(tapRow(stack->table(), u"大众"_s));
        QVERIFY(picker->isAnswering());
        // tapRow still finds and clicks the row; it is the picker that ignores the tap.
        QVERIFY(tapRow(stack->table(), u"宝马"_s));
        QTRY_VERIFY(!picker->isAnswering());
        // Once answered the picker takes taps again; an answer of the ignored tap
        // would have come before this one.
        QVERIFY(tapRow(stack->table(), u"本田"_s));
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers.at(0).levels.first(), u"大众:16"_s);
        QCOMPARE(answers.at(1).levels.first(), u"本田:6"_s);
    }

    void evaluationSetAllTheWayDown()
    {
        // The evaluation source answers with its own codes, for example 大众 as 1016 instead of 16.
        openPicker(TNSourceTypeEvaluation, TNSelectLeverLast, false);
        QVERIFY(tapRow(stack->table(), u"大众"_s));
        QVERIFY(tapRow(stack->table(), u"朗逸"_s));
        QVERIFY(tapRow(stack->table(), u"2023款 1.5L 自动新逸版"_s));
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first().levels,
                 QStringList({u"大众:1016"_s, u"朗逸:10065"_s, u"2023款 1.5L 自动新逸版:100134"_s}));
    }

    void withoutCallbackStaysWhereItIs()
    {
        // With no complete block, the tap still finishes answering but nothing is popped.
        auto *picker = new TNCarBrandSelectOfBrandViewController;
        picker->setSelectLever(TNSelectLeverFirst);
        stack->nav()->pushViewController(picker, false);
        QVERIFY(tapRow(stack->table(), u"大众"_s));
        QTRY_VERIFY(!picker->isAnswering());
        QCOMPARE(stack->top(), picker);
    }

    void poppedBeforeTheAnswerRunsNothing()
    {
        ReferencePickerScreen::setAnswerDelay(1000);
        // QPointer turns null once the popped picker is deleted, which the wait below relies on.
        QPointer<Screen> picker = openPicker(TNSourceTypeNormal, TNSelectLeverFirst, false);
        QVERIFY(tapRow(stack->table(), u"大众"_s));
        stack->nav()->popToViewController(stack->root(), false);
        // The pending answer goes with its screen.
        QTRY_VERIFY(picker.isNull());
        QVERIFY(answers.isEmpty());
    }
};

VELMORA_TEST_MAIN(BrandSelectTest)
#include "tst_brand_select.moc"
