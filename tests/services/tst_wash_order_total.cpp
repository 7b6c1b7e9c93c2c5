/*
 * Table-checks VMWashOrderTotal::forChoices, which works out a total from the chosen rows, the
 * coin choice and the balance. The cases show that the allowance is the largest single goldNumber
 * and that coins are spent only when the balance reaches it. They also show that each coin is
 * worth 100 fen and that no more coins are spent than the total has whole yuan. coinsChosen stays
 * true only when some coins are actually spent.
 */
#include "services/VMWashOrderTotal.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

// Lets QTest carry a list of rows as a data column.
Q_DECLARE_METATYPE(VMWashServiceRow)

namespace {

VMWashServiceRow service(qint64 priceFen, qint64 goldNumber)
{
    VMWashServiceRow row;
    row.priceFen = priceFen;
    row.goldNumber = goldNumber;
    return row;
}

} // namespace

class WashOrderTotalTest : public QObject
{
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<QList<VMWashServiceRow>>("services");
        QTest::addColumn<bool>("coinsChosen");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("maxGold");
        QTest::addColumn<qint64>("goldNum");
        QTest::addColumn<qint64>("amountFen");
        QTest::addColumn<bool>("coinsStayChosen");

        const VMWashServiceRow basic = service(3000, 0);      // ￥30, no coins
        const VMWashServiceRow waxing = service(8850, 10);    // ￥88.50, 10 coins
        const VMWashServiceRow interior = service(12000, 25); // ￥120, 25 coins
        using L = QList<VMWashServiceRow>;
        // Each row gives the services, the coin choice and the balance, then the expected
        // allowance, the coins spent, the fen due and whether the choice stays.
        QTest::newRow("nothing chosen") << L{} << false << qint64(100) << qint64(0) << qint64(0) << qint64(0) << false;
        QTest::newRow("one service") << L{basic} << false << qint64(100) << qint64(0) << qint64(0) << qint64(3000)
                                     << false;
        QTest::newRow("services add up, coins not chosen")
            << L{basic, waxing, interior} << false << qint64(100) << qint64(25) << qint64(0) << qint64(23850) << false;
        // 3000 + 8850 + 12000 = 23850. The allowance is 25, the largest, not the sum 35, and 23850
        // − 2500 = 21350.
        QTest::newRow("largest allowance is spent")
            << L{basic, waxing, interior} << true << qint64(100) << qint64(25) << qint64(25) << qint64(21350) << true;
        QTest::newRow("no service allows coins")
            << L{basic} << true << qint64(100) << qint64(0) << qint64(0) << qint64(3000) << false;
        QTest::newRow("balance equals the allowance")
            << L{waxing} << true << qint64(10) << qint64(10) << qint64(10) << qint64(7850) << true;
        // A balance of 9 against an allowance of 10 spends nothing, and the choice is dropped.
        QTest::newRow("balance below the allowance")
            << L{waxing} << true << qint64(9) << qint64(10) << qint64(0) << qint64(8850) << false;
        QTest::newRow("no balance") << L{waxing} << true << qint64(0) << qint64(10) << qint64(0) << qint64(8850)
                                    << false;
        QTest::newRow("coins equal to the total")
            << L{service(2500, 25)} << true << qint64(100) << qint64(25) << qint64(25) << qint64(0) << true;
        // A 2000 fen total takes only 20 of the 25 coins, which leaves 0 fen due.
        QTest::newRow("coins above the total")
            << L{service(2000, 25)} << true << qint64(100) << qint64(25) << qint64(20) << qint64(0) << true;
        // For 2050 fen, 20 coins cover the 20 whole yuan and the 50 fen stay due.
        QTest::newRow("coins above a total with fen")
            << L{service(2050, 25)} << true << qint64(100) << qint64(25) << qint64(20) << qint64(50) << true;
        // Below one yuan no coin can be spent, so the choice drops.
        QTest::newRow("total below one yuan")
            << L{service(50, 25)} << true << qint64(100) << qint64(25) << qint64(0) << qint64(50) << false;
    }

    void totals()
    {
        QFETCH(QList<VMWashServiceRow>, services);
        QFETCH(bool, coinsChosen);
        QFETCH(qint64, balance);
        QFETCH(qint64, maxGold);
        QFETCH(qint64, goldNum);
        QFETCH(qint64, amountFen);
        QFETCH(bool, coinsStayChosen);

        const VMWashOrderTotal total = VMWashOrderTotal::forChoices(services, coinsChosen, balance);
        QCOMPARE(total.maxGoldNumber, maxGold);
        QCOMPARE(total.goldNum, goldNum);
        QCOMPARE(total.amountFen, amountFen);
        QCOMPARE(total.coinsChosen, coinsStayChosen);
        // needsPayment is true exactly when some fen remain due. The two invariants after it must
        // hold for every row.
        QCOMPARE(total.needsPayment(), amountFen > 0);
        QVERIFY(total.goldNum <= balance);
        QVERIFY(total.amountFen >= 0);
    }

    void goingBackToTheServicesWorksTheAllowanceOutAgain()
    {
        const VMWashServiceRow basic = service(3000, 0);
        const VMWashServiceRow waxing = service(8850, 10);
        VMWashOrderTotal total = VMWashOrderTotal::forChoices({basic, waxing}, true, 100);
        QCOMPARE(total.goldNum, 10);
        QVERIFY(total.coins.shown);
        // The service that allowed coins is dropped: the coin choice can no longer pay.
        total = VMWashOrderTotal::forChoices({basic}, total.coinsChosen, 100);
        QVERIFY(!total.coinsChosen);
        QVERIFY(!total.coins.shown);
        QCOMPARE(total.amountFen, 3000);
    }
};

VELMORA_TEST_MAIN(WashOrderTotalTest)
#include "tst_wash_order_total.moc"
