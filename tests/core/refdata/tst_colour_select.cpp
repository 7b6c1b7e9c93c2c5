/*
 * Drives the colour picker through a navigation stack and checks its titles, rows, swatches and
 * answers. makePicker builds a picker whose completion block records each answer and pops back to
 * the root. Each test pushes a picker, reads the visible TableView and taps rows through the
 * PickerTestSupport helpers. The tests treat each colour as a section of its own, so a row's index
 * in allRowTexts is also the section that cellAt reads. init gives each test a fresh PickerStack
 * and empty answers, and answers are awaited with QTRY_COMPARE because they come after the delay
 * set in initTestCase.
 */
#include "core/refdata/TNCarColorModel.h"
#include "core/refdata/TNCarColorSelectViewController.h"
#include "core/refdata/TNCarColorSelectViewControllerCell.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;
using namespace PickerTestSupport;

namespace {
// Builds a colour record with only code, name and hex set, for lists handed to the picker through
// setColorArray.
std::shared_ptr<TNCarColorModel> colour(const QString &code, const QString &name, const QString &hex)
{
    auto record = std::make_shared<TNCarColorModel>();
    record->code = code;
    record->name = name;
    record->hex = hex;
    return record;
}

// Joins the row texts of every section in section order; with one colour per section, a name's
// index here is its section number.
QStringList allRowTexts(TableView *table)
{
    QStringList texts;
    for (int s = 0; s < table->numberOfSections(); ++s)
        texts += rowTexts(table, s);
    return texts;
}

// Casts the first row of a section to the colour cell; the cast gives null if that row holds
// another cell type.
TNCarColorSelectViewControllerCell *cellAt(TableView *table, int section)
{
    return qobject_cast<TNCarColorSelectViewControllerCell *>(table->cellForRowAtIndexPath({section, 0}));
}

// Reads a swatch's colour from the Window role of its palette, which is where the cell is expected
// to set it.
QColor swatchColour(QWidget *swatch)
{
    return swatch->palette().color(QPalette::Window);
}
} // namespace

class ColourSelectTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for each test in init and dropped in cleanup, so no screens carry over between
    // tests.
    std::unique_ptr<PickerStack> stack;
    QStringList answers; // "name:code", "-" for none

    // Returns a picker that is not yet pushed; the caller pushes it. The block records the answer
    // and returns the navigation to the root, as a real caller would after a choice.
    TNCarColorSelectViewController *makePicker(TNColorSelectType type, bool unlimited)
    {
        auto *picker = new TNCarColorSelectViewController;
        picker->setSelectType(type);
        picker->setAllowUnlimited(unlimited);
        picker->setCompleteBlock([this](const std::shared_ptr<TNCarColorModel> &chosen) {
            answers.append(chosen ? chosen->name + u':' + chosen->code : u"-"_s);
            stack->nav()->popToViewController(stack->root(), true);
        });
        return picker;
    }

private slots:
    // Answers come after this delay, which lets the second tap in databaseColours land while the
    // picker is still answering.
    void initTestCase() { ReferencePickerScreen::setAnswerDelay(20); }
    void init()
    {
        stack = std::make_unique<PickerStack>();
        answers.clear();
    }
    void cleanup() { stack.reset(); }

    void databaseColours_data()
    {
        QTest::addColumn<unsigned int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("answer");
        // The expected counts match the database's listed colours: 16 body colours and 7 interior
        // colours.
        QTest::newRow("body") << unsigned(TNColorSelectTypeBody) << u"选择车辆颜色"_s << 16 << u"红色"_s << u"红色:6"_s;
        QTest::newRow("interior") << unsigned(TNColorSelectTypeInterior) << u"选择内饰颜色"_s << 7 << u"米色"_s
                                  << u"米色:52"_s;
        // The value 5 matches neither named type here and is expected to fall back to the body
        // title and list.
        QTest::newRow("any other type: body") << 5u << u"选择车辆颜色"_s << 16 << u"白色"_s << u"白色:1"_s;
    }

    void databaseColours()
    {
        QFETCH(unsigned int, type);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(QString, tap);
        QFETCH(QString, answer);
        auto *picker = makePicker(TNColorSelectType(type), false);
        stack->nav()->pushViewController(picker, true);
        QCOMPARE(picker->title(), title);
        TableView *table = stack->table();
        QCOMPARE(table->numberOfSections(), rows);
        // Database lists have no section headers, unlike the lettered pickers.
        QCOMPARE(table->headerTitleForSection(0), QString());
        QVERIFY(!allRowTexts(table).contains(u"珍珠白"_s) && !allRowTexts(table).contains(u"驼色"_s));

        // With no "不限" row the table order matches carColorList, so the same index picks the model
        // whose rgb the swatch should show.
        const int row = int(allRowTexts(table).indexOf(tap));
        auto *cell = cellAt(table, row);
        QCOMPARE(swatchColour(cell->colorImageView()), picker->carColorList().at(row)->rgb());
        // A single-tone colour keeps the second swatch hidden.
        QVERIFY(!cell->subColorImgView()->isVisibleTo(cell));
        // The swatch is square and 4 pixels shorter than its cell: a 44-pixel cell gives a 40×40
        // swatch.
        QCOMPARE(cell->colorImageView()->size(), QSize(cell->height() - 4, cell->height() - 4));

        QVERIFY(tapRow(table, tap));
        // Only the first tap counts, so the QTRY below still expects exactly one answer.
        QVERIFY(tapRow(table, allRowTexts(table).constLast())); // while answering: ignored
        QTRY_COMPARE(answers, QStringList{answer});
    }

    // With allowUnlimited on, the first section holds a lone "不限" row with a white swatch, and
    // choosing it answers a null colour, recorded as "-".
    void unlimitedRowAnswersNone()
    {
        stack->nav()->pushViewController(makePicker(TNColorSelectTypeBody, true), true);
        TableView *table = stack->table();
        QCOMPARE(rowTexts(table, 0), QStringList{u"不限"_s});
        QCOMPARE(swatchColour(cellAt(table, 0)->colorImageView()), QColor(Qt::white));
        QVERIFY(tapRow(table, u"不限"_s));
        QTRY_COMPARE(answers, QStringList{u"-"_s});
    }

    void givenListWithTwoToneColours()
    {
        auto *picker = makePicker(TNColorSelectTypeBody, true);
        // The first entry joins two hex values with "/", the third has no "#", and the last has no
        // code.
        picker->setColorArray({colour(u"11"_s, u"红黑双色"_s, u"#ff0000/#000000"_s),
                               colour(u"12"_s, u"白色"_s, u"#FFFFFF"_s), colour(u"13"_s, u"无井号红"_s, u"FF0000"_s),
                               colour(QString(), u"无编号"_s, u"#00FF00"_s)});
        stack->nav()->pushViewController(picker, true);
        TableView *table = stack->table();
        // The given list replaces the database's, without a "不限" row.
        QCOMPARE(allRowTexts(table), QStringList({u"红黑双色"_s, u"白色"_s, u"无井号红"_s, u"无编号"_s}));

        auto *twoTone = cellAt(table, 0);
        // The two-tone "#ff0000/#000000" splits into a red main swatch and a black sub swatch,
        // shown at the same height.
        QCOMPARE(swatchColour(twoTone->colorImageView()), QColor(Qt::red));
        QCOMPARE(swatchColour(twoTone->subColorImgView()), QColor(Qt::black));
        QVERIFY(twoTone->subColorImgView()->isVisibleTo(twoTone));
        QCOMPARE(twoTone->colorImageView()->height(), twoTone->subColorImgView()->height());
        // QRect::bottom is top + height - 1, so a bottom of height - 3 means the sub swatch ends 2
        // pixels above the cell's lower edge.
        QCOMPARE(twoTone->subColorImgView()->geometry().bottom(), twoTone->height() - 3);
        QCOMPARE(swatchColour(cellAt(table, 1)->colorImageView()), QColor(Qt::white));
        // The white swatch has a visible edge on the white row.
        const QRect swatch = cellAt(table, 1)->colorImageView()->geometry();
        const QImage white = cellAt(table, 1)->grab().toImage();
        QCOMPARE(white.pixelColor(swatch.center()), QColor(Qt::white));
        // The corner and left-middle pixels of the white swatch must be darker than its white
        // centre, which takes a border drawn on the swatch.
        QVERIFY(white.pixelColor(swatch.topLeft()).lightness() < 230);
        QVERIFY(white.pixelColor(swatch.left(), swatch.center().y()).lightness() < 230);
        QCOMPARE(swatchColour(cellAt(table, 2)->colorImageView()), QColor(Qt::white)); // loses its first digit
        QVERIFY(!cellAt(table, 1)->subColorImgView()->isVisibleTo(cellAt(table, 1)));

        // Tapping answers the two-tone colour with its given code, 11.
        QVERIFY(tapRow(table, u"红黑双色"_s));
        QTRY_COMPARE(answers, QStringList{u"红黑双色:11"_s});
    }

    // A given entry with no code still shows, but it answers "-" as if no colour were chosen.
    void givenEntryWithoutIdAnswersNone()
    {
        auto *picker = makePicker(TNColorSelectTypeBody, false);
        stack->nav()->pushViewController(picker, true);
        picker->setColorArray({colour(QString(), u"无编号"_s, u"#00FF00"_s)}); // reloads at once
        QCOMPARE(allRowTexts(stack->table()), QStringList{u"无编号"_s});
        QVERIFY(tapRow(stack->table(), u"无编号"_s));
        QTRY_COMPARE(answers, QStringList{u"-"_s});

        // With unlimited off, an empty given list leaves a table with no sections at all.
        auto *empty = makePicker(TNColorSelectTypeBody, false);
        empty->setColorArray({});
        stack->nav()->pushViewController(empty, false);
        QCOMPARE(stack->table()->numberOfSections(), 0);
    }
};

VELMORA_TEST_MAIN(ColourSelectTest)
#include "tst_colour_select.moc"
