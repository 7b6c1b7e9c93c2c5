/*
 * Drives the advanced filter screen inside a PickerStack navigation stack. init pushes a fresh
 * carListAdvancedScreeningViewController for each test, and the result block records every rules
 * object the screen hands back. Tests tap rows, segments and pickers, then press confirm. They
 * check the layout numbers, that confirm hands back the current rules once and pops to the root,
 * and that each picker writes an id and shows a name. cleanup resets the stack, so no screen
 * outlives its test.
 */
#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "market/carListAdvancedScreeningViewController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/SegmentedControl.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using PickerTestSupport::rowTexts;
using PickerTestSupport::sectionTitles;
using PickerTestSupport::tapRow;

namespace {

QJsonObject unlimited()
{
    return QJsonDocument::fromJson(R"({"cityId": "", "brandId": "", "carColorId": "", "minCarAge": 0,
        "maxCarAge": 999, "minMiles": 0, "maxMiles": 9999, "minPrice": 0, "maxPrice": 9999, "carType": 2})")
        .object();
}

} // namespace

class CarListFilterScreenTest : public QObject
{
    Q_OBJECT

private:
    // Owns the navigation stack and the pickers pushed onto it; it is rebuilt in init and reset in
    // cleanup.
    std::unique_ptr<PickerStack> stack;
    // A QPointer, so a test can wait for the screen to be deleted after it pops.
    QPointer<carListAdvancedScreeningViewController> filter;
    // Every rules object the result block has received, oldest first; one confirm must add exactly
    // one entry.
    QList<QJsonObject> results;

    // Fails with the caption as the message when no row of the filter's table shows that text.
    void tapFilterRow(const QString &caption) { QVERIFY2(tapRow(filter->tableView(), caption), qPrintable(caption)); }

private slots:
    // Set once, before any test runs, for every picker pushed in this class.
    void initTestCase() { ReferencePickerScreen::setAnswerDelay(10); }

    // Results are cleared before the new stack is built, so nothing from the previous test is
    // counted.
    void init()
    {
        results.clear();
        stack = std::make_unique<PickerStack>();
        filter = new carListAdvancedScreeningViewController;
        // The block captures this and appends to results; cleanup destroys the stack along with
        // the screen holding the block.
        filter->setFilterResultBlock([this](const QJsonObject &rules) { results.append(rules); });
        // Pushed without animation, so the filter is already on top when the test body starts.
        stack->nav()->pushViewController(filter, false);
    }

    void cleanup() { stack.reset(); }

    void rowsAndCards()
    {
        QCOMPARE(filter->title(), u"高级筛选"_s);
        TableView *table = filter->tableView();
        QCOMPARE(rowTexts(table, 0), QStringList({u"城市"_s, u"品牌"_s, u"颜色"_s}));
        QCOMPARE(rowTexts(table, 1), QStringList({u"车龄区间"_s, u"里程区间"_s, u"价格区间"_s, u"车辆类型"_s}));
        for (QLabel *label : {filter->cityLabel(), filter->brandLabel(), filter->colorLabel()}) {
            QCOMPARE(label->text(), u"不限"_s);
            // Parent width minus (right() + 1) is the gap to the parent's right edge, because
            // QRect::right() is one less than left plus width; each label must sit 42 pixels in.
            QCOMPARE(label->parentWidget()->width() - (label->geometry().right() + 1), 42);
        }
        QCOMPARE(filter->carTypeSeg()->numberOfSegments(), 2);
        QCOMPARE(filter->ageSeg()->titleForSegmentAtIndex(2), u"5年以上"_s);
        QCOMPARE(filter->ageSeg()->selectedSegmentIndex(), 0);
        // The price segment sits 22 pixels from its parent's right edge, measured the same way.
        QCOMPARE(filter->priceSeg()->parentWidget()->width() - (filter->priceSeg()->geometry().right() + 1), 22);
        // Rows of 44 on two cards, at 20 and 172, behind them.
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}), QRect(0, 20, table->viewport()->width(), 44));
        // Section 0 starts at 20 and holds three rows of 44, so it ends at 152; section 1 at 172
        // leaves a gap of 20 between the cards.
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).top(), 172);
        QList<int> cardTops;
        // Only direct children named card are counted. They are sorted so the check does not
        // depend on child order.
        for (const QWidget *card : table->contentView()->findChildren<QWidget *>(u"card"_s, Qt::FindDirectChildrenOnly))
            cardTops.append(card->geometry().top());
        std::sort(cardTops.begin(), cardTops.end());
        QCOMPARE(cardTops, QList<int>({20, 172}));
        QCOMPARE(filter->confirmButton()->geometry(), QRect(8, 20, 359, 48));
        QCOMPARE(filter->confirmButton()->text(), u"确认"_s);
    }

    void confirmingAtOnceHandsBackTheDefaultsAndPops()
    {
        // With nothing touched, confirm hands back exactly the defaults, once.
        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QCOMPARE(results, QList<QJsonObject>{unlimited()});
        // The pop and the deletion come later, so QTRY polls for both.
        QTRY_COMPARE(stack->top(), stack->root());
        QTRY_VERIFY(!filter);
    }

    void segmentsWriteTheirRanges()
    {
        // The first segment shows selected from the start but counts only once chosen again.
        QTest::mouseClick(filter->ageSeg()->segmentButton(0), Qt::LeftButton);
        // Tapping the already-shown segment 0 leaves the rules at their defaults.
        QCOMPARE(filter->filterRules(), unlimited());
        QTest::mouseClick(filter->ageSeg()->segmentButton(1), Qt::LeftButton);
        // Segment 1 writes its lower bound, 3, at once, before any confirm.
        QCOMPARE(filter->filterRules().value(u"minCarAge"_s), QJsonValue(3));
        // Tapping segment 0 again now counts and sets age 1 to 2, as the expected object below
        // shows.
        QTest::mouseClick(filter->ageSeg()->segmentButton(0), Qt::LeftButton);
        QTest::mouseClick(filter->mileSeg()->segmentButton(2), Qt::LeftButton);
        QTest::mouseClick(filter->carTypeSeg()->segmentButton(1), Qt::LeftButton);
        // Tapping the range rows themselves opens nothing.
        tapFilterRow(u"价格区间"_s);
        // Still on top: the tap on the range row pushed no screen.
        QCOMPARE(stack->top(), filter.data());
        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QJsonObject expected = unlimited();
        // Only the touched rows differ from the defaults; price stays unlimited because its row
        // was only tapped.
        for (const auto &[key, value] : {std::pair{u"minCarAge"_s, 1},
                                         {u"maxCarAge"_s, 2},
                                         {u"minMiles"_s, 10},
                                         {u"maxMiles"_s, 9999},
                                         {u"carType"_s, 1}})
            expected.insert(key, value);
        QCOMPARE(results, QList<QJsonObject>{expected});
    }

    void pickersFillTheirRows()
    {
        // The city picker has two levels: province first, then a district that closes the picker.
        tapFilterRow(u"城市"_s);
        QVERIFY(tapRow(stack->table(), u"江苏省"_s));
        QTRY_COMPARE(stack->top()->title(), u"江苏省"_s);
        QVERIFY(tapRow(stack->table(), u"睢宁县"_s));
        // The picker pops itself back to the filter once the district is chosen.
        QTRY_COMPARE(stack->top(), filter.data());
        // The city (徐州市), not the district.
        QCOMPARE(filter->cityLabel()->text(), u"徐州市"_s);

        tapFilterRow(u"品牌"_s);
        auto *brands = qobject_cast<TNCarBrandSelectOfBrandViewController *>(stack->top());
        QVERIFY(brands);
        // The brand picker opened from here shows no section titled *.
        QVERIFY(!sectionTitles(stack->table()).contains(u"*"_s));
        QVERIFY(tapRow(stack->table(), u"本田"_s));
        QTRY_COMPARE(stack->top(), filter.data());
        QCOMPARE(filter->brandLabel()->text(), u"本田"_s);

        tapFilterRow(u"颜色"_s);
        QVERIFY(tapRow(stack->table(), u"白色"_s));
        QTRY_COMPARE(stack->top(), filter.data());
        QCOMPARE(filter->colorLabel()->text(), u"白色"_s);
        // Every picker has popped: only the root and the filter remain.
        QCOMPARE(stack->nav()->viewControllers().size(), 2);

        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QJsonObject expected = unlimited();
        // Picker ids are stored as texts, unlike the rules test, where brandId was set as the
        // number 4.
        expected.insert(u"cityId"_s, u"3203"_s);
        expected.insert(u"brandId"_s, u"6"_s);
        expected.insert(u"carColorId"_s, u"1"_s);
        QCOMPARE(results, QList<QJsonObject>{expected});
    }

    void withoutACallbackConfirmingOnlyPops()
    {
        // With an empty result block, confirm still pops and nothing is recorded.
        filter->setFilterResultBlock({});
        QTest::mouseClick(filter->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(stack->top(), stack->root());
        QVERIFY(results.isEmpty());
    }
};

VELMORA_TEST_MAIN(CarListFilterScreenTest)
#include "tst_car_list_filter_screen.moc"
