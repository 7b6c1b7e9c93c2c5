/*
 * Tests the tab strip, which lays titled cells across a band 375 wide. The cells are either each
 * centred in an equal share of the width or packed from a 10-point margin. The tests also cover
 * selection, the mark under the selected tab and count badges. The helpers read each cell's left
 * edge and intrinsic width, and packed works out the expected packed positions from those widths,
 * so no test fixes a number that depends on the font.
 */
#include "tests/support/TestSupport.h"
#include "ui/CLPickerView.h"
#include "ui/CLPickerViewCell.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QList<int> lefts(const CLPickerView &strip)
{
    QList<int> xs;
    for (const CLPickerViewCell *cell : strip.cellsArray())
        xs.append(cell->x());
    return xs;
}

// Intrinsic widths depend on the font, so expected positions are worked out from them rather than
// written down.
QList<int> widths(const CLPickerView &strip)
{
    QList<int> ws;
    for (const CLPickerViewCell *cell : strip.cellsArray())
        ws.append(cell->intrinsicContentSize().width());
    return ws;
}

// Where packed tabs go: from the margin, each next one after the tab and the gap, cut to whole points.
QList<int> packed(const QList<int> &tabWidths, double gap, double margin = 10)
{
    QList<int> xs;
    double x = std::trunc(margin);
    for (int w : tabWidths) {
        xs.append(int(x));
        // Cutting to whole points after each step matches the strip's placement. For example,
        // widths 30, 30, 30 with a gap of 78.33 give 10, trunc(10 + 30 + 78.33) = 118, then 226.
        x = std::trunc(x + w + gap);
    }
    return xs;
}

int sum(const QList<int> &values)
{
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

} // namespace

class TabStripTest : public QObject
{
    Q_OBJECT

private slots:
    void centredTabs()
    {
        CLPickerView strip({u"全部"_s, u"待付款"_s, u"已完成"_s});
        const QList<int> w = widths(strip);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(strip.cellsArray().at(i)->x(), int(std::floor(125.0 * i + (125.0 - w.at(i)) / 2)));
        // When centred, the band is exactly the screen's width.
        QCOMPARE(strip.subViewContentView()->width(), 375);
        QCOMPARE(strip.currentSelectedCell(), strip.cellsArray().first());
        QCOMPARE(strip.cellsArray().first()->height(), 32);
    }

    void packedTabs_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("narrow: spread over the screen") << QStringList{u"一"_s, u"二"_s, u"三"_s, u"四"_s};
        QTest::newRow("wide: the band scrolls")
            << QStringList{u"一二三四五六七八"_s, u"一二三四五六七八"_s, u"一二三四五六七八"_s, u"一二三四五六七八"_s,
                           u"一二三四五六七八"_s};
        QTest::newRow("one tab") << QStringList{u"全部"_s};
    }
    void packedTabs()
    {
        QFETCH(QStringList, titles);
        CLPickerView strip(titles);
        strip.setInMiddleOfEachArea(false);
        const QList<int> w = widths(strip);
        const qsizetype n = titles.size();
        // spread is the gap that would fill the width between the two 10-point margins; four
        // 30-wide tabs give (375 - 20 - 120) / 3, about 78.3. A single tab gets 0.
        const double spread = n > 1 ? (375.0 - 20 - sum(w)) / double(n - 1) : 0;
        // A spread above the 20-point minimum is used, and the band stays at 376. Otherwise the
        // tabs sit 20 apart and the band grows to fit: five 130-wide tabs need 20 * 4 + 20 + 650 =
        // 750.
        if (n > 1 && spread > 20) {
            QCOMPARE(lefts(strip), packed(w, spread));
            QCOMPARE(strip.subViewContentView()->width(), 376);
        } else {
            QCOMPARE(lefts(strip), packed(w, 20));
            QCOMPARE(strip.subViewContentView()->width(), std::max(376, int(20 * (n - 1) + 20 + sum(w))));
        }
    }

    void noTabs()
    {
        CLPickerView strip({});
        // With no titles there is no selected cell, and the mark stays hidden even when it is
        // asked to show.
        QVERIFY(!strip.currentSelectedCell());
        strip.setInMiddleOfEachArea(false);
        strip.setShowSelectMark(true);
        QVERIFY(!strip.selectedMarkView()->isVisible());
    }

    void tapsReportTheTab()
    {
        CLPickerView strip({u"全部"_s, u"待付款"_s, u"已完成"_s});
        strip.setShowSelectMark(true);
        QList<unsigned> reported;
        strip.setDidSelectCellIndex([&reported](unsigned index) { reported.append(index); });

        // A click reports the cell's index, selects the cell and turns its label to the theme
        // colour.
        QTest::mouseClick(strip.cellsArray().at(2), Qt::LeftButton);
        QCOMPARE(reported, QList<unsigned>{2});
        QCOMPARE(strip.currentSelectedCell(), strip.cellsArray().at(2));
        QCOMPARE(strip.cellsArray().at(2)->textLabel()->palette().color(QPalette::WindowText), UIColor::themeColor());
        QVERIFY(!strip.cellsArray().first()->isSelected());
        const CLPickerViewCell *third = strip.cellsArray().at(2);
        // Centred under the tab, to the point.
        QVERIFY(qAbs(strip.selectedMarkView()->geometry().center().x() - (third->x() + third->width() / 2)) <= 1);
        // The mark is as wide as one centred share, 125, and sits under the tab to within a point.
        QCOMPARE(strip.selectedMarkView()->width(), 125);

        // Again on the selected tab: nothing, unless it leads back to the first.
        QTest::mouseClick(strip.cellsArray().at(2), Qt::LeftButton);
        QCOMPARE(reported, QList<unsigned>{2});
        strip.setDoubleClikToFirstCell(true);
        QTest::mouseClick(strip.cellsArray().at(2), Qt::LeftButton);
        // In this mode, a tap on the selected cell moves the selection to the first cell and
        // reports 0.
        QCOMPARE(reported, QList<unsigned>({2, 0}));
        QTest::mouseClick(strip.cellsArray().at(0), Qt::LeftButton);
        // The first cell, now selected, reports 0 again when tapped, again under the same rule.
        QCOMPARE(reported, QList<unsigned>({2, 0, 0}));
        QCOMPARE(strip.currentSelectedCell(), strip.cellsArray().first());
    }

    void selectingQuietly()
    {
        CLPickerView strip({u"全部"_s, u"待付款"_s});
        strip.setShowSelectMark(true);
        bool reported = false;
        strip.setDidSelectCellIndex([&reported](unsigned) { reported = true; });
        const QRect mark = strip.selectedMarkView()->geometry();
        strip.selectCellInIndex(1);
        // selectCellInIndex changes the selection without calling the callback or moving the mark;
        // index 7 is past the end and leaves cell 1 selected.
        strip.selectCellInIndex(7);
        QVERIFY(strip.cellsArray().at(1)->isSelected());
        QVERIFY(!strip.cellsArray().at(0)->isSelected());
        QCOMPARE(strip.selectedMarkView()->geometry(), mark);
        QVERIFY(!reported);
    }

    void badges()
    {
        CLPickerView strip({u"全部"_s, u"待付款"_s});
        CLPickerViewCell *cell = strip.cellsArray().at(1);
        const int width = cell->intrinsicContentSize().width();
        const QList<int> before = lefts(strip);
        // A title that matches no cell changes nothing.
        strip.setRelatedEventCountOfCellText(u"没有"_s, 5);
        QCOMPARE(lefts(strip), before);
        strip.setRelatedEventCountOfCellText(u"待付款"_s, 5);
        QCOMPARE(cell->countLabel()->text(), u"5"_s);
        // A badge of 5 widens the cell by 38 points and has a 32-point count label.
        QCOMPARE(cell->intrinsicContentSize().width(), width + 38);
        QCOMPARE(cell->countLabel()->width(), 32);
        // A count of 0 clears the badge and gives the cell back its old width.
        strip.setRelatedEventCountOfCellText(u"待付款"_s, 0);
        QCOMPARE(cell->countLabel()->text(), QString());
        QCOMPARE(cell->intrinsicContentSize().width(), width);
    }
};

VELMORA_TEST_MAIN(TabStripTest)
#include "tst_tab_strip.moc"
