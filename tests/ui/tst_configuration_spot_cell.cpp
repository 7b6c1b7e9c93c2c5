/*
 * Tests the cell's board of nine highlights in three rows of three. The state reads as a string of
 * nine '0'/'1' characters: configureIds and setConfigureIds read and write it, and spotConfigArray
 * holds it as a list. A tap on the board flips the highlight under it, and display-only mode
 * ignores taps. shownFlags reads back what is painted, so every check covers both the stored state
 * and the drawing.
 */
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"
#include "ui/carConfigretionSpotCell.h"

#include <QApplication>
#include <QLabel>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A tap as the window delivers it: to whatever widget lies under the point.
void tap(QWidget *widget, QPoint position)
{
    // Clicks through the window handle, so the window's hit testing picks the receiver as a real
    // tap would.
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, position));
}

// What the board shows, one character per highlight: "1" when it is painted lit.
QString shownFlags(const carConfigretionSpotCell &cell)
{
    // '?' marks a highlight whose image is missing or does not match its label's colour, so a
    // label and image that disagree fail the comparison.
    QString shown;
    for (int i = 0; i < carConfigretionSpotCell::SpotCount; ++i) {
        const bool litColour =
            cell.labelArray().at(i)->palette().color(QPalette::WindowText) == UIColor::confirmButtonColor();
        const QImage expected = Images::imageNamed(u"spot%1-%2.png"_s.arg(i).arg(litColour ? 1 : 0)).toImage();
        if (expected.isNull() || cell.imgArray().at(i)->image().toImage() != expected)
            shown.append(u'?');
        else
            shown.append(litColour ? u'1' : u'0');
    }
    return shown;
}

// The centre of the highlight at `index`, in the cell's coordinates.
QPoint spotCentre(const carConfigretionSpotCell &cell, int index)
{
    // Centres on thirds: index 4 (column 1, row 1) gives (width*3/6, height*3/6), the board's
    // centre; index 0 gives (width/6, height/6).
    const QRect board = cell.contentBoardView()->geometry();
    return board.topLeft()
        + QPoint(board.width() * (2 * (index % 3) + 1) / 6, board.height() * (2 * (index / 3) + 1) / 6);
}

} // namespace

class ConfigurationSpotCellTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<carConfigretionSpotCell> cell;

private slots:
    void init()
    {
        cell = std::make_unique<carConfigretionSpotCell>();
        cell->resize(375, 300);
        cell->show();
    }

    void newCellIsAllUnlit()
    {
        // Nine "0" strings.
        QCOMPARE(cell->spotConfigArray(), QStringList(9, u"0"_s));
        QCOMPARE(cell->configureIds(), u"000000000"_s);
        QCOMPARE(shownFlags(*cell), u"000000000"_s);
        const QStringList outlets = {u"oneKeyImgView"_s, u"absImgView"_s,        u"carSteayImgView"_s,
                                     u"radarImgView"_s,  u"fixedSpeedImgView"_s, u"warmMirrorImgView"_s,
                                     u"lightImgView"_s,  u"psiImgView"_s,        u"windowImgView"_s};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(cell->imgArray().at(i)->objectName(), outlets.at(i));
            QVERIFY(!cell->labelArray().at(i)->text().isEmpty());
        }
        QCOMPARE(cell->labelArray().at(4)->objectName(), u"fixedSpeedLabel"_s);
        QCOMPARE(cell->labelArray().at(4)->text(), u"定速巡航"_s);
    }

    void flagsFromConfigureIds_data()
    {
        QTest::addColumn<QString>("configureIds");
        QTest::addColumn<QString>("flags");
        QTest::newRow("first and last") << u"100000001"_s << u"100000001"_s;
        QTest::newRow("all lit") << u"111111111"_s << u"111111111"_s;
        QTest::newRow("empty") << QString() << u"000000000"_s;
        QTest::newRow("short") << u"101"_s << u"101000000"_s;
        // Characters past the ninth are dropped.
        QTest::newRow("long") << u"0111111110000"_s << u"011111111"_s;
        // Any character other than '0' is lit: x, space, dash, é and A each give '1'.
        QTest::newRow("other characters are lit") << u"x0 0-0é0A"_s << u"101010101"_s;
        // The character outside the basic plane takes two UTF-16 units, so "0", the two units, "0"
        // read as 0, 1, 1, 0.
        QTest::newRow("outside the basic plane") << u"0\U0001F6970"_s << u"011000000"_s;
    }

    void flagsFromConfigureIds()
    {
        QFETCH(QString, configureIds);
        QFETCH(QString, flags);
        cell->setDisplayOnly(true);
        cell->setConfigureIds(configureIds);
        QCOMPARE(cell->configureIds(), flags);
        QCOMPARE(cell->spotConfigArray().size(), 9);
        QCOMPARE(shownFlags(*cell), flags);
    }

    void shortListKeepsTheRest()
    {
        cell->setSpotConfigArray(QStringList(9, u"1"_s));
        // A shorter list replaces only its leading entries; the rest stay lit.
        cell->setSpotConfigArray({u"0"_s, u"0"_s});
        QCOMPARE(cell->configureIds(), u"001111111"_s);
        QCOMPARE(shownFlags(*cell), u"001111111"_s);
    }

    void tapsFlipTheHighlightUnderThem()
    {
        tap(cell.get(), spotCentre(*cell, 4));
        QCOMPARE(cell->configureIds(), u"000010000"_s);
        const QRect board = cell->contentBoardView()->geometry();
        // Two pixels inside the board's bottom-left corner is spot 6 (row 2, column 0).
        tap(cell.get(), board.bottomLeft() + QPoint(2, -2));
        QCOMPARE(cell->configureIds(), u"000010100"_s);
        QCOMPARE(shownFlags(*cell), u"000010100"_s);
        tap(cell.get(), spotCentre(*cell, 4));
        QCOMPARE(cell->configureIds(), u"000000100"_s);
        QCOMPARE(shownFlags(*cell), u"000000100"_s);
        // Each of the nine flips once: "000000100" becomes "111111011".
        for (int i = 0; i < 9; ++i)
            tap(cell.get(), spotCentre(*cell, i));
        QCOMPARE(cell->configureIds(), u"111111011"_s);
    }

    void tapsOutsideTheBoard_data()
    {
        QTest::addColumn<QPoint>("position");
        // Each point lies inside the 375 by 300 cell but past the board's right or bottom edge.
        QTest::newRow("right of the board") << QPoint(371, 150);
        QTest::newRow("below the board") << QPoint(180, 296);
        QTest::newRow("bottom-right corner") << QPoint(373, 298);
    }

    void tapsOutsideTheBoard()
    {
        QFETCH(QPoint, position);
        cell->setConfigureIds(u"101010101"_s);
        tap(cell.get(), position);
        QCOMPARE(cell->configureIds(), u"101010101"_s);
        // Straight to the handler, far past the board.
        cell->selectSpot(QPointF(1e9, 1e9));
        cell->selectSpot(QPointF(40, 1e6));
        cell->selectSpot(QPointF(1e300, 40));
        cell->selectSpot(QPointF(40, std::numeric_limits<double>::infinity()));
        QCOMPARE(cell->configureIds(), u"101010101"_s);
        QCOMPARE(shownFlags(*cell), u"101010101"_s);
    }

    void aboveOrLeftOfTheBoardCountsAsTheFirstRowOrColumn()
    {
        const QRect board = cell->contentBoardView()->geometry();
        // Left of the board at its middle height gives spot 3 (row 1, column 0); above it near the
        // right edge gives spot 2.
        tap(cell.get(), QPoint(board.left() - 4, board.center().y()));
        QCOMPARE(cell->configureIds(), u"000100000"_s);
        tap(cell.get(), QPoint(board.right() - 4, board.top() - 4));
        QCOMPARE(cell->configureIds(), u"001100000"_s);
    }

    void displayOnlyIgnoresTaps()
    {
        cell->setConfigureIds(u"100000001"_s);
        cell->setDisplayOnly(true);
        QVERIFY(cell->displayOnly());
        tap(cell.get(), spotCentre(*cell, 0));
        tap(cell.get(), spotCentre(*cell, 4));
        QCOMPARE(cell->configureIds(), u"100000001"_s);
        // Turning display-only off restores taps: spot 0 flips off.
        cell->setDisplayOnly(false);
        tap(cell.get(), spotCentre(*cell, 0));
        QCOMPARE(cell->configureIds(), u"000000001"_s);
    }
};

VELMORA_TEST_MAIN(ConfigurationSpotCellTest)
#include "tst_configuration_spot_cell.moc"
