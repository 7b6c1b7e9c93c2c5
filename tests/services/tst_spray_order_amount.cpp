/*
 * Checks the pricing rules of SprayOrderAmount. A price table set for the series turns each added
 * part and work into a service key and a price in fen. The amount sums those prices, caps the
 * number of services and can deduct coins. Each test sets the table first, then the balance and
 * the services, and reads back servicesTotalFen, coinOffer, goldNum and amountFen. Later changes
 * to the table, the balance or the services are shown to reprice the rows and to recheck or clear
 * a coin choice already made.
 */
#include "services/SprayOrderAmount.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

using C = VMSprayPartCode;
using W = VMSprayWork;

// Prices arrive both as JSON numbers and as text: "200.50" still reads as 20050 fen. goldNum is
// the most coins the series lets an order spend.
VMSprayPriceTable prices(qint64 goldNum, double bumperPaint = 300, double bumperBoth = 450)
{
    return VMSprayPriceTable::fromData(QJsonObject{
        {u"front_guard_paint"_s, bumperPaint},
        {u"front_guard_both"_s, bumperBoth},
        {u"roof_paint"_s, u"200.50"_s},
        {u"handle_paint"_s, 80},
        {u"goldNum"_s, goldNum},
        {u"series_level_id"_s, u"2"_s},
    });
}

} // namespace

class SprayOrderAmountTest : public QObject
{
    Q_OBJECT

private slots:
    void servicesAddUpAtTheSeriesPrices()
    {
        SprayOrderAmount amount;
        amount.setPriceTable(prices(0));
        // addService picks the key from the part and the work and takes its price from the table,
        // so the 450-yuan repair becomes 45000 fen.
        QVERIFY(amount.addService(C::a, W::RepairAndPaint));
        QVERIFY(amount.addService(C::i, W::Paint));
        // Paint-only parts are painted whatever was asked.
        QVERIFY(amount.addService(C::doorKnob, W::RepairAndPaint));
        QCOMPARE(amount.services().at(2).serviceKey, u"handle_paint"_s);
        // 45000 + 20050 + 8000 = 73050, and with no coins chosen the amount equals the services
        // total.
        QCOMPARE(amount.servicesTotalFen(), 45000 + 20050 + 8000);
        QCOMPARE(amount.amountFen(), 73050);
        // A part the series does not price adds 0.
        QVERIFY(amount.addService(C::j2, W::Paint));
        QCOMPARE(amount.servicesTotalFen(), 73050);
    }

    // The server prices an order by its series: a new series reprices every chosen part.
    void aSeriesChangeRepricesTheChosenParts()
    {
        SprayOrderAmount amount;
        amount.setPriceTable(prices(0));
        amount.addService(C::a, W::Paint);
        amount.addService(C::a, W::RepairAndPaint);
        // One part may appear twice with different work: 300 + 450 yuan = 75000 fen.
        QCOMPARE(amount.servicesTotalFen(), 75000);
        // A new table reprices rows already added instead of keeping the price they were added at:
        // 1200.5 yuan becomes 120050 fen.
        amount.setPriceTable(prices(0, 800, 1200.5));
        QCOMPARE(amount.services().at(0).priceFen, 80000);
        QCOMPARE(amount.services().at(1).priceFen, 120050);
        amount.addService(C::a, W::RepairAndPaint);
        QCOMPARE(amount.services().at(2).priceFen, 120050);
        QCOMPARE(amount.servicesTotalFen(), 80000 + 2 * 120050);
    }

    void twelveServicesAtMostAndAPartGoesWithAllItsServices()
    {
        SprayOrderAmount amount;
        amount.setPriceTable(prices(0));
        // Four handles and eight roofs fill all twelve slots, so the thirteenth addService returns
        // false.
        for (int i = 0; i < 4; ++i)
            QVERIFY(amount.addService(C::doorKnob, W::Paint));
        for (int i = 0; i < 8; ++i)
            QVERIFY(amount.addService(C::i, W::Paint));
        QVERIFY(!amount.addService(C::a, W::Paint));
        QCOMPARE(amount.services().size(), 12);
        QCOMPARE(amount.serviceCount(C::doorKnob), 4);
        // removeServices drops every row of the part and returns how many went. A second call
        // returns 0, and 8 × 20050 = 160400 fen remains.
        QCOMPARE(amount.removeServices(C::doorKnob), 4);
        QCOMPARE(amount.serviceCount(C::doorKnob), 0);
        QCOMPARE(amount.removeServices(C::doorKnob), 0);
        QCOMPARE(amount.servicesTotalFen(), 8 * 20050);
    }

    void coins_data()
    {
        // Coins are worth 100 fen each. amountFen is what is left to pay after asking for the
        // coins.
        QTest::addColumn<qint64>("maxGold");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<double>("bumperPaint");
        QTest::addColumn<qint64>("deduction");
        QTest::addColumn<bool>("canSelect");
        QTest::addColumn<qint64>("amountFen"); // with the coins chosen
        // The deduction is the smaller of maxGold and the total's whole yuan: min(20, 300) = 20
        // coins, so 30000 − 2000 = 28000 fen.
        QTest::newRow("allowance below total and balance")
            << qint64(20) << qint64(100) << 300.0 << qint64(20) << true << qint64(28000);
        QTest::newRow("balance equals the allowance")
            << qint64(20) << qint64(20) << 300.0 << qint64(20) << true << qint64(28000);
        // The offer can be selected only when the balance covers the whole deduction: 19 < 20
        // refuses it.
        QTest::newRow("balance below the allowance")
            << qint64(20) << qint64(19) << 300.0 << qint64(20) << false << qint64(30000);
        QTest::newRow("no balance") << qint64(20) << qint64(0) << 300.0 << qint64(20) << false << qint64(30000);
        QTest::newRow("series allows none") << qint64(0) << qint64(100) << 300.0 << qint64(0) << false << qint64(30000);
        // The coins may pay it all, but no coin is spent beyond the amount.
        QTest::newRow("allowance equal to the total")
            << qint64(300) << qint64(1000) << 300.0 << qint64(300) << true << qint64(0);
        QTest::newRow("allowance above the total")
            << qint64(500) << qint64(1000) << 300.0 << qint64(300) << true << qint64(0);
        // Only whole yuan are deducted. 30040 fen loses 300 coins and leaves 40 fen. Below one
        // yuan the deduction is 0 and the offer cannot be chosen.
        QTest::newRow("total with fen") << qint64(500) << qint64(1000) << 300.4 << qint64(300) << true << qint64(40);
        QTest::newRow("total of one yuan") << qint64(500) << qint64(1000) << 1.0 << qint64(1) << true << qint64(0);
        QTest::newRow("total below one yuan") << qint64(500) << qint64(1000) << 0.5 << qint64(0) << false << qint64(50);
        QTest::newRow("nothing priced") << qint64(500) << qint64(1000) << 0.0 << qint64(0) << false << qint64(0);
    }

    void coins()
    {
        QFETCH(qint64, maxGold);
        QFETCH(qint64, balance);
        QFETCH(double, bumperPaint);
        QFETCH(qint64, deduction);
        QFETCH(bool, canSelect);
        QFETCH(qint64, amountFen);

        SprayOrderAmount amount;
        amount.setPriceTable(prices(maxGold, bumperPaint));
        amount.setUserGoldNumber(balance);
        amount.addService(C::a, W::Paint);
        QCOMPARE(amount.coinOffer().deductionGoldNumber, deduction);
        QCOMPARE(amount.coinOffer().canSelect, canSelect);
        // Asking for coins that cannot be selected leaves coinsChosen false and goldNum 0.
        amount.setCoinsChosen(true);
        QCOMPARE(amount.coinsChosen(), canSelect);
        QCOMPARE(amount.goldNum(), canSelect ? deduction : 0);
        QCOMPARE(amount.amountFen(), amountFen);
        QVERIFY(amount.goldNum() <= balance);
        QVERIFY(amount.amountFen() >= 0);
    }

    void coinsFollowTheCurrentChoices()
    {
        SprayOrderAmount amount;
        amount.setPriceTable(prices(100));
        amount.setUserGoldNumber(500);
        amount.addService(C::a, W::Paint);
        amount.addService(C::i, W::Paint);
        amount.setCoinsChosen(true);
        // Allowance 100 against a 500-yuan total takes 100 coins: 50050 − 10000 = 40050 fen.
        QCOMPARE(amount.goldNum(), 100);
        QCOMPARE(amount.amountFen(), 30000 + 20050 - 10000);

        // A smaller order spends no more coins than it costs.
        amount.removeServices(C::a);
        QVERIFY(amount.coinsChosen());
        QCOMPARE(amount.goldNum(), 100);
        // The deduction is recomputed against the current total: min(300, 200) = 200 coins for the
        // 200.50-yuan roof, which leaves 50 fen.
        amount.setPriceTable(prices(300));
        QCOMPARE(amount.goldNum(), 200);
        QCOMPARE(amount.amountFen(), 50);

        // A balance that can no longer pay clears the choice.
        amount.setUserGoldNumber(10);
        QVERIFY(!amount.coinsChosen());
        QCOMPARE(amount.amountFen(), 20050);
        // Restoring the balance does not choose the coins again; setCoinsChosen has to be called
        // anew.
        amount.setUserGoldNumber(500);
        QVERIFY(!amount.coinsChosen());

        // So does an order left with nothing to pay coins against.
        amount.setCoinsChosen(true);
        QVERIFY(amount.coinsChosen());
        amount.removeServices(C::i);
        QVERIFY(!amount.coinsChosen());
        QCOMPARE(amount.amountFen(), 0);
    }
};

VELMORA_TEST_MAIN(SprayOrderAmountTest)
#include "tst_spray_order_amount.moc"
