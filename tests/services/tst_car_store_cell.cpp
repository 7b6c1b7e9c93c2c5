/*
 * Checks that VMCarStoreCell shows a VMCarStoreRow built by fromRecord. It covers the shown
 * fields, the height the row works out for its address and the layout that height must match, and
 * the colour of the selection mark.
 */
#include "platform/widgets/ImageView.h"
#include "services/VMCarStoreCell.h"
#include "services/VMCarStoreRow.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Only the address varies between rows. The numeric id 7 and distance 1.2 are expected back as the
// text "7" and "1.2".
VMCarStoreRow storeWithAddress(const QString &address)
{
    return VMCarStoreRow::fromRecord(QJsonObject{{u"id"_s, 7},
                                                 {u"carStoreName"_s, u"卓驿汽车服务中心"_s},
                                                 {u"carStoreAddress"_s, address},
                                                 {u"highPraiseRate"_s, u"98%"_s},
                                                 {u"distance"_s, 1.2}});
}

} // namespace

class CarStoreCellTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheStoreAsItCame()
    {
        auto cell = std::make_unique<VMCarStoreCell>();
        cell->showRow(storeWithAddress(u"海淀区中关村大街1号"_s));
        QCOMPARE(cell->storeID(), u"7"_s);
        QCOMPARE(cell->storeName()->text(), u"卓驿汽车服务中心"_s);
        QCOMPARE(cell->storeAdress()->text(), u"海淀区中关村大街1号"_s);
        QCOMPARE(cell->highPriseRateLabel()->text(), u"98%"_s);
        QCOMPARE(cell->distanceLabel()->text(), u"1.2"_s);
        // A freshly shown unselected row has its background image hidden.
        QVERIFY(cell->bgImgView()->isHidden());
        QVERIFY(!cell->storeSelected());
    }

    // The row is as high as the bottom of the distance label plus 15, however many
    // lines the address takes; the address never runs past the row's right edge.
    void aLongAddressMakesTheRowTaller()
    {
        const VMCarStoreRow shortRow = storeWithAddress(u"中关村大街1号"_s);
        const VMCarStoreRow longRow = storeWithAddress(
            u"北京市海淀区中关村大街一号院三号楼东侧停车场入口向北二百米路西卓驿汽车服务中心一层洗车间"_s);
        QVERIFY(longRow.cellHeight() > shortRow.cellHeight());
        // One cell shows both in turn, as a list reuses it.
        VMCarStoreCell cell;
        // Showing the short row again after the long one checks that the cell shrinks as well as
        // grows.
        for (const VMCarStoreRow &row : {shortRow, longRow, shortRow}) {
            cell.showRow(row);
            QCOMPARE(cell.cellHeight(), row.cellHeight());
            // QRect::bottom is one less than y plus height, hence the +1. For example, a label
            // bottom of 84 gives a row height of 85 + 15 = 100.
            QCOMPARE(cell.distanceLabel()->geometry().bottom() + 1 + 15, int(row.cellHeight()));
            QCOMPARE(cell.height(), int(row.cellHeight()));
            const QRect address = cell.storeAdress()->geometry();
            QCOMPARE(address.left(), cell.storeName()->geometry().left());
            // right() + 1 is the label's right edge, which sits 2 short of the cell's width.
            QCOMPARE(address.right() + 1, cell.width() - 2);
            QVERIFY(cell.storeAdress()->wordWrap());
            // Every line of the address fits the label's height.
            QVERIFY(cell.storeAdress()->heightForWidth(address.width()) <= address.height());
        }
    }

    void theMarkFollowsTheChoice()
    {
        VMCarStoreRow row = storeWithAddress(u"中关村大街1号"_s);
        row.storeSelected = true;
        auto cell = std::make_unique<VMCarStoreCell>();
        cell->showRow(row);
        QVERIFY(cell->storeSelected());
        QCOMPARE(cell->selectedMark()->palette().color(QPalette::Window), UIColor::navigationbarColor());
        cell->setStoreSelected(false);
        // Clearing the choice makes the mark transparent rather than hiding it.
        QCOMPARE(cell->selectedMark()->palette().color(QPalette::Window), QColor(Qt::transparent));
    }
};

VELMORA_TEST_MAIN(CarStoreCellTest)
#include "tst_car_store_cell.moc"
