/*
 * Checks paymentChannelCell, a payment-channel row, through its rules. The style picks the label.
 * For the coin style, the user's coin balance and the deduction decide the label, whether the row
 * can be chosen and whether it hides. setPaymentSelected only takes hold while canSelect() is
 * true. The selected mark's Window colour shows the choice. The last slot places cells in a
 * TableView through KeptRows and checks that deduction changes never show a row the table has not
 * put on screen.
 */
#include "core/payment/paymentChannelCell.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/TableView.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Rows a screen keeps and hands to its table: the first far taller than the table, the
// others 60 high.
struct KeptRows : TableViewDataSource, TableViewDelegate
{
    QList<paymentChannelCell *> cells;
    int numberOfRowsInSection(TableView *, int) override { return int(cells.size()); }
    QWidget *cellForRowAtIndexPath(TableView *, const IndexPath &p) override { return cells.value(p.row); }
    // With row 0 1000 high, row 1 starts at y 1000, below the 300-high table, until it is scrolled
    // to.
    double heightForRowAtIndexPath(TableView *, const IndexPath &p) override { return p.row == 0 ? 1000 : 60; }
};

} // namespace

class PaymentChannelCellTest : public QObject
{
    Q_OBJECT

    static QColor markColour(const paymentChannelCell &cell)
    {
        // Transparent means not chosen; the navigation bar colour means chosen.
        return cell.selectedMark()->palette().color(QPalette::Window);
    }

private slots:
    // A cell with no style or numbers set is selectable and unselected, with its background image
    // hidden.
    void loadedRowCanBeChosen()
    {
        paymentChannelCell cell;
        QVERIFY(cell.canSelect());
        QVERIFY(cell.bgImgView()->isHidden());
        QVERIFY(!cell.paymentSelected());
        QCOMPARE(markColour(cell), QColor(Qt::transparent));
    }

    // -1: the setter is not called.
    void choiceRules_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("balance");
        QTest::addColumn<int>("deduction");
        QTest::addColumn<bool>("deductionFirst");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("canSelect");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("wechat") << 0 << -1 << -1 << false << u"微信支付"_s << true << false;
        QTest::newRow("alipay") << 1 << -1 << -1 << false << u"支付宝支付"_s << true << false;
        // Style 2 is the coin style: until a balance arrives it shows the same label as style 0.
        QTest::newRow("coins before the balance") << 2 << -1 << -1 << false << u"微信支付"_s << true << false;
        QTest::newRow("balance 0") << 2 << 0 << -1 << false << u"您还剩余 0 个虚拟币"_s << false << false;
        QTest::newRow("balance 5") << 2 << 5 << -1 << false << u"您还剩余 5 个虚拟币"_s << true << false;
        // 5 coins against a deduction of 8 is short, so the label gains the refusal and the row
        // cannot be chosen. Balance 8 against 8 (next row) is enough.
        QTest::newRow("balance 5, deduction 8")
            << 2 << 5 << 8 << false << u"您还剩余 5 个虚拟币,不足支付"_s << false << false;
        QTest::newRow("balance 8, deduction 8") << 2 << 8 << 8 << false << u"您还剩余 8 个虚拟币"_s << true << false;
        // A deduction of 0 hides the row whatever the balance, yet leaves it selectable.
        QTest::newRow("balance 0, deduction 0 hides")
            << 2 << 0 << 0 << false << u"您还剩余 0 个虚拟币"_s << true << true;
        QTest::newRow("deduction 0 hides") << 2 << 5 << 0 << false << u"您还剩余 5 个虚拟币"_s << true << true;
        // With no balance set, the deduction is judged against a balance of 0.
        QTest::newRow("deduction against no balance yet")
            << 2 << -1 << 8 << false << u"您还剩余 0 个虚拟币,不足支付"_s << false << false;
        // Deduction 8 first against no balance refuses. A balance of 10 arriving afterwards
        // updates the label, but canSelect stays false.
        QTest::newRow("balance after deduction keeps the refusal")
            << 2 << 10 << 8 << true << u"您还剩余 10 个虚拟币"_s << false << false;
    }

    void choiceRules()
    {
        QFETCH(int, style);
        QFETCH(int, balance);
        QFETCH(int, deduction);
        QFETCH(bool, deductionFirst);
        QFETCH(QString, name);
        QFETCH(bool, canSelect);
        QFETCH(bool, hidden);

        // As a child of table, the cell reports isHidden() only if it hides itself, and table
        // deletes it.
        QWidget table;
        auto *cell = new paymentChannelCell(&table);
        cell->setStyle(PaymentChannelStyle(style));
        if (deductionFirst && deduction >= 0)
            cell->setDeductionGoldNumber(deduction);
        if (balance >= 0)
            cell->setUserRestGoldNumber(balance);
        if (!deductionFirst && deduction >= 0)
            cell->setDeductionGoldNumber(deduction);

        QCOMPARE(cell->style(), PaymentChannelStyle(style));
        QCOMPARE(cell->paymentChannelNameLabel()->text(), name);
        QCOMPARE(cell->canSelect(), canSelect);
        QCOMPARE(cell->isHidden(), hidden);

        cell->setPaymentSelected(true);
        // Asking to select only takes effect when the row can be chosen.
        QCOMPARE(cell->paymentSelected(), canSelect);
        QCOMPARE(markColour(*cell), canSelect ? UIColor::navigationbarColor() : QColor(Qt::transparent));
        cell->setPaymentSelected(false);
        QVERIFY(!cell->paymentSelected());
        QCOMPARE(markColour(*cell), QColor(Qt::transparent));
    }

    // Picked while 20 coins covered 8, the row stays picked when a deduction of 30 makes it
    // unselectable. Deselecting is refused too, so the mark keeps the navigation bar colour.
    void rowThatCannotBeChosenKeepsItsChoice()
    {
        paymentChannelCell cell;
        cell.setStyle(PaymentChannelStyleGold);
        cell.setUserRestGoldNumber(20);
        cell.setDeductionGoldNumber(8);
        cell.setPaymentSelected(true);
        cell.setDeductionGoldNumber(30);
        QVERIFY(!cell.canSelect());
        cell.setPaymentSelected(false);
        QVERIFY(cell.paymentSelected());
        QCOMPARE(markColour(cell), UIColor::navigationbarColor());
    }

    // A paying screen makes its rows hidden and keeps them; the table shows each where its
    // row is. A deduction never shows a row by itself: not one no table has placed (it would
    // lie over the screen's top-left corner), nor one its table holds off screen. A row
    // hidden for having nothing to spend comes back with the table's next reload.
    void showsOnlyWhereItsTablePutsIt()
    {
        KeptRows rows;
        QWidget screen;
        screen.resize(375, 667);
        // Alipay first and coins second, so coins is row 1, the row pushed below the table.
        for (PaymentChannelStyle style : {PaymentChannelStyleAlipay, PaymentChannelStyleGold}) {
            auto *cell = new paymentChannelCell(&screen);
            cell->hide();
            cell->setStyle(style);
            rows.cells.append(cell);
        }
        paymentChannelCell *coins = rows.cells.at(1);
        screen.show();
        coins->setUserRestGoldNumber(0);
        coins->setDeductionGoldNumber(8);
        // A balance of 0 against 8 leaves the hidden row hidden, even with the screen shown.
        QVERIFY(coins->isHidden());

        auto *table = new TableView(TableView::Style::Plain, &screen);
        table->setGeometry(0, 0, 375, 300);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
        table->reloadData();
        coins->setDeductionGoldNumber(10);
        QVERIFY(!coins->isVisible());
        // The table has not placed row 1 (it lies below row 0's 1000 pixels), so a deduction
        // change must not show it.
        QVERIFY(!table->indexPathForCell(coins));

        table->scrollToRowAtIndexPath({0, 1});
        QVERIFY(coins->isVisible());
        // Once scrolled into view, the cell sits exactly in its row's rect.
        QCOMPARE(coins->geometry(), table->rectForRowAtIndexPath({0, 1}));
        coins->setDeductionGoldNumber(0);
        QVERIFY(!coins->isVisible());
        coins->setDeductionGoldNumber(3);
        // After hiding for a deduction of 0, a new deduction does not bring the row back; only the
        // reload on the next line does.
        QVERIFY(!coins->isVisible());
        table->reloadData();
        QVERIFY(coins->isVisible());
        QCOMPARE(coins->geometry(), table->rectForRowAtIndexPath({0, 1}));
    }
};

VELMORA_TEST_MAIN(PaymentChannelCellTest)
#include "tst_payment_channel_cell.moc"
