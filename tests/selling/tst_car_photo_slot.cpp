/*
 * Checks VMCarPhotoSlot's fixed table of photo slots and its slotAt lookup, which maps a point on
 * a board of a given size to the slot beneath it, or to nothing. The slots lie three to a row on
 * two rows and are numbered row by row. A data-driven test probes the inside, the dividing lines,
 * the edges, points off the board and NaN. A separate test checks boards with no width or no
 * height.
 */
#include "selling/VMCarPhotoSlot.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>

#include <limits>

using namespace Qt::StringLiterals;

class CarPhotoSlotTest : public QObject
{
    Q_OBJECT

private slots:
    void slotsKeepTheirGuidesAndKeys()
    {
        const QList<VMCarPhotoSlot> &table = VMCarPhotoSlot::all();
        // The table holds exactly Count entries, each at the position equal to its own index.
        QCOMPARE(table.size(), VMCarPhotoSlot::Count);
        QStringList guides;
        QStringList keys;
        for (int k = 0; k < table.size(); ++k) {
            QCOMPARE(table.at(k).index, k);
            // Numbering is row-major: slot k sits at column k % 3 and row k / 3, so slot 4 is row
            // 1, column 1.
            QCOMPARE(table.at(k).column + 3 * table.at(k).row, k);
            guides.append(table.at(k).guideImage);
            keys.append(table.at(k).imageKey);
            // The keys are collected in pairs, the full image key and then its thumbnail key, in
            // slot order, which is the order the expected list below follows.
            keys.append(table.at(k).thumbImageKey);
        }
        QCOMPARE(guides,
                 QStringList({u"front.png"_s, u"front45.png"_s, u"side.png"_s, u"engine.png"_s, u"middle.png"_s,
                              u"seat.png"_s}));
        QCOMPARE(keys,
                 QStringList({u"forwardImage"_s, u"forwardThumbImage"_s, u"obliqueFrontImage"_s,
                              u"obliqueFrontThumbImage"_s, u"sideImage"_s, u"sideThumbImage"_s, u"engineImage"_s,
                              u"engineThumbImage"_s, u"middleControlImage"_s, u"middleControlThumbImage"_s,
                              u"chairImage"_s, u"chairThumbImage"_s}));
    }

    void tapChoosesTheSlotUnderIt_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<int>("slot");
        // A board of 375 × 154: thirds of 125, halves of 77; -1 for no slot.
        QTest::newRow("left upper") << QPointF(10, 10) << 0;
        // (200, 100) falls in column 200 / 125 = 1 and row 100 / 77 = 1, which is slot 1 + 3 × 1 =
        // 4.
        QTest::newRow("middle lower") << QPointF(200, 100) << 4;
        QTest::newRow("right upper") << QPointF(374.9, 0) << 2;
        // A point on a dividing line belongs to the later cell: y = 77 is row 1, so column 0 gives
        // slot 3.
        QTest::newRow("on the line between the halves") << QPointF(10, 77) << 3;
        QTest::newRow("on the line between two columns") << QPointF(125, 10) << 1;
        QTest::newRow("last point") << QPointF(374.9, 153.9) << 5;
        // The right and bottom edges are excluded: x = 375 and y = 154 lie outside the board,
        // while 374.9 and 153.9 are still inside.
        QTest::newRow("right of the board") << QPointF(375, 10) << -1;
        QTest::newRow("far right") << QPointF(600, 10) << -1;
        QTest::newRow("below the board") << QPointF(10, 154) << -1;
        QTest::newRow("left of the board") << QPointF(-1, 10) << -1;
        QTest::newRow("above the board") << QPointF(10, -0.5) << -1;
        // A NaN coordinate matches no cell and gives an empty result, never a slot.
        QTest::newRow("not a number") << QPointF(std::numeric_limits<double>::quiet_NaN(), 10) << -1;
    }

    void tapChoosesTheSlotUnderIt()
    {
        QFETCH(QPointF, position);
        QFETCH(int, slot);
        // value_or(-1) turns the empty optional into the table's -1, so a single comparison covers
        // hits and misses.
        QCOMPARE(VMCarPhotoSlot::slotAt(position, QSizeF(375, 154)).value_or(-1), slot);
    }

    void boardWithoutSizeHasNoSlots()
    {
        // A board with a zero width or a zero height has no slots, even at its origin.
        QVERIFY(!VMCarPhotoSlot::slotAt(QPointF(0, 0), QSizeF(0, 154)));
        QVERIFY(!VMCarPhotoSlot::slotAt(QPointF(0, 0), QSizeF(375, 0)));
    }
};

VELMORA_LOGIC_TEST_MAIN(CarPhotoSlotTest)
#include "tst_car_photo_slot.moc"
