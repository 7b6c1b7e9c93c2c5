/*
 * Checks the service-type cell that cellWithServiceType builds: each of the two types gets its own
 * label text and code string, starts unselected with its background image hidden, and its
 * selection mark takes the navigation-bar colour when selected.
 */
#include "platform/widgets/ImageView.h"
#include "services/SparyServiceTypeCell.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

class SparyServiceTypeCellTest : public QObject
{
    Q_OBJECT

private slots:
    void twoTypesWithTheirCodes()
    {
        // Each cell is owned by the test, and unique_ptr deletes it when the slot returns.
        std::unique_ptr<SparyServiceTypeCell> selfPaid(
            SparyServiceTypeCell::cellWithServiceType(VMSprayServiceTypeSelfPaid));
        std::unique_ptr<SparyServiceTypeCell> insurance(
            SparyServiceTypeCell::cellWithServiceType(VMSprayServiceTypeInsurance));
        QCOMPARE(selfPaid->serviceTypeName()->text(), u"自费维修"_s);
        // The codes are strings: self-paid gives "0" and insurance gives "1".
        QCOMPARE(selfPaid->serviceType(), u"0"_s);
        QCOMPARE(insurance->serviceTypeName()->text(), u"保险理赔"_s);
        QCOMPARE(insurance->serviceType(), u"1"_s);
        QVERIFY(!selfPaid->serviceTypeSelected());
        QVERIFY(selfPaid->bgImg()->isHidden());
    }

    void markShowsTheChoice()
    {
        std::unique_ptr<SparyServiceTypeCell> cell(
            SparyServiceTypeCell::cellWithServiceType(VMSprayServiceTypeSelfPaid));
        // Reads the palette on every call, so each check sees the colour left by the latest
        // setServiceTypeSelected.
        const auto markColour = [&] { return cell->selectedMarkView()->palette().color(QPalette::Window); };
        // Only alpha is compared, so any fully transparent colour counts as unmarked.
        QCOMPARE(markColour().alpha(), 0);
        cell->setServiceTypeSelected(true);
        QVERIFY(cell->serviceTypeSelected());
        QCOMPARE(markColour(), UIColor::navigationbarColor());
        // Deselecting must clear the mark again, not just leave the last colour.
        cell->setServiceTypeSelected(false);
        QCOMPARE(markColour().alpha(), 0);
    }
};

VELMORA_TEST_MAIN(SparyServiceTypeCellTest)
#include "tst_spary_service_type_cell.moc"
