/*
 * Drives VMWashOrderForm through its steps (services, then stores, then payment, then ready) and
 * checks what each step shows and costs. formWithServices fills a form with three services and a
 * coin balance, and goToPayment takes a form that already has a choice through a store to the
 * payment step. The tests take coins, go back a step and change the balance, and check that the
 * coin choice and the total follow each time. Each coin taken lowers the total by 100 fen.
 */
#include "services/VMWashOrderForm.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

using PaymentRow = VMWashOrderForm::PaymentRow;

// Only the number, the price in fen and the coin allowance are set, because the form tests read
// nothing else of a row.
VMWashServiceRow service(const QString &serviceNo, qint64 priceFen, qint64 goldNumber)
{
    VMWashServiceRow row;
    row.serviceNo = serviceNo;
    row.priceFen = priceFen;
    row.goldNumber = goldNumber;
    return row;
}

// Basic wash ￥30 without coins, waxing ￥88.50 taking 10 coins, interior ￥120 taking 25.
VMWashOrderForm formWithServices(qint64 balance)
{
    VMWashOrderForm form;
    form.appendServices({service(u"W1"_s, 3000, 0), service(u"W2"_s, 8850, 10), service(u"W3"_s, 12000, 25)});
    // The balance decides whether coins can pay: 100 covers every allowance, 25 exactly covers the
    // interior's, and 0 covers none.
    form.setUserGoldNumber(balance);
    return form;
}

void goToPayment(VMWashOrderForm &form)
{
    // Callers choose a service first. If this QVERIFY fails, it returns from this helper only.
    QVERIFY(form.hasChosenService());
    form.enterStores();
    VMCarStoreRow store;
    // Only the store ID is set, and it comes back as carStoreId in the order request.
    store.storeID = u"S9"_s;
    form.chooseStore(store);
    form.enterPayment();
}

} // namespace

class WashOrderFormTest : public QObject
{
    Q_OBJECT

private slots:
    void choosingAnotherServiceLeavesItsPriceAlone()
    {
        VMWashOrderForm form = formWithServices(100);
        // Choosing index 0 twice leaves it unchosen, so only waxing's 8850 fen counts.
        form.toggleService(0);
        form.toggleService(0);
        form.toggleService(1);
        QCOMPARE(form.total().amountFen, 8850);
        QCOMPARE(form.chosenServiceIndexes(), QList<int>{1});
        QCOMPARE(form.unchosenServiceIndexes(), (QList<int>{0, 2}));
    }

    void theStepsShowTheirRows()
    {
        VMWashOrderForm form = formWithServices(100);
        QCOMPARE(form.step(), VMWashStepServices);
        QVERIFY(form.paymentRows().isEmpty());
        form.toggleService(1);
        goToPayment(form);
        QCOMPARE(form.step(), VMWashStepPayment);
        QCOMPARE(form.paymentRows(), (QList<PaymentRow>{PaymentRow::Alipay, PaymentRow::WeChat, PaymentRow::Coins}));
        // Taking waxing's 10 coins takes 10 × 100 fen off the total: 8850 − 1000 = 7850. A true
        // return means the toggle took effect.
        QVERIFY(form.toggleCoins());
        QCOMPARE(form.total().amountFen, 7850);
        form.chooseChannel(PaymentRow::WeChat);
        form.enterReady();
        // At the ready step only the chosen channel and the coin row remain.
        QCOMPARE(form.paymentRows(), (QList<PaymentRow>{PaymentRow::WeChat, PaymentRow::Coins}));
        // At step 3 the coins may still be given back, and taken again; the total follows.
        QVERIFY(form.toggleCoins());
        QCOMPARE(form.paymentRows(), (QList<PaymentRow>{PaymentRow::WeChat, PaymentRow::Coins}));
        QCOMPARE(form.total().amountFen, 8850);
        QVERIFY(form.toggleCoins());
        QCOMPARE(form.total().amountFen, 7850);
    }

    // A service taking coins is dropped on the way back: the coins go with it and the
    // coin row stays away at the payment step.
    void droppingTheServiceThatTookCoins()
    {
        VMWashOrderForm form = formWithServices(100);
        form.toggleService(0);
        form.toggleService(1);
        goToPayment(form);
        // With basic and waxing chosen, the coins spent are waxing's 10.
        QVERIFY(form.toggleCoins());
        QCOMPARE(form.total().goldNum, 10);
        // After backToServices(1) only basic stays chosen, as the later 3000 total shows. The
        // store is cleared too, so goToPayment has to choose one again.
        form.backToServices(1);
        QCOMPARE(form.step(), VMWashStepServices);
        QVERIFY(!form.coinsChosen());
        QVERIFY(!form.chosenStore());
        goToPayment(form);
        QCOMPARE(form.total().maxGoldNumber, 0);
        QCOMPARE(form.paymentRows(), (QList<PaymentRow>{PaymentRow::Alipay, PaymentRow::WeChat}));
        QVERIFY(!form.toggleCoins());
        QCOMPARE(form.total().amountFen, 3000);
    }

    void backToTheStoresGivesTheCoinsBack()
    {
        VMWashOrderForm form = formWithServices(100);
        form.toggleService(0);
        form.toggleService(2);
        goToPayment(form);
        // Basic and interior make 15000 fen, and interior's 25 coins take 2500 off.
        QVERIFY(form.toggleCoins());
        QCOMPARE(form.total().amountFen, 15000 - 2500);
        form.backToStores();
        QCOMPARE(form.step(), VMWashStepStores);
        QVERIFY(!form.coinsChosen());
        QCOMPARE(form.total().amountFen, 15000);
    }

    // Back from paying, the coin row shows whatever it offers, even when it cannot pay.
    void backToThePaymentShowsTheCoinRow()
    {
        VMWashOrderForm form = formWithServices(0);
        form.toggleService(1);
        goToPayment(form);
        // With a zero balance the first entry leaves the coin row out, so only the two channels
        // show.
        QCOMPARE(form.paymentRows().size(), 2);
        form.chooseChannel(PaymentRow::Alipay);
        form.enterReady();
        form.backToPayment();
        QCOMPARE(form.step(), VMWashStepPayment);
        QVERIFY(!form.chosenChannel());
        QCOMPARE(form.paymentRows().size(), 3);
        QVERIFY(!form.toggleCoins());
    }

    void aFallenBalanceDropsTheCoins()
    {
        // A balance of 25 exactly meets interior's allowance. At 24 the coins go as a whole; a
        // partial 24 is never spent.
        VMWashOrderForm form = formWithServices(25);
        form.toggleService(2);
        goToPayment(form);
        QVERIFY(form.toggleCoins());
        form.setUserGoldNumber(24);
        QVERIFY(!form.coinsChosen());
        QCOMPARE(form.total().goldNum, 0);
        QCOMPARE(form.total().amountFen, 12000);
    }

    void theOrderTakesTheChoicesInListOrder()
    {
        VMWashOrderForm form = formWithServices(100);
        // The services are chosen as index 2 and then 0, yet the request lists W1 before W3.
        form.toggleService(2);
        form.toggleService(0);
        goToPayment(form);
        QVERIFY(form.toggleCoins());
        const VMWashOrderRequest request = form.orderRequest(u"13812345678"_s, u"117.1"_s, u"33.2"_s);
        QCOMPARE(request.serviceNos, (QStringList{u"W1"_s, u"W3"_s}));
        // 25 is interior's allowance alone, not a sum with any other service.
        QCOMPARE(request.goldNum, 25);
        QCOMPARE(request.carStoreId, u"S9"_s);
        form.toggleCoins();
        // Once the coins are given back, the request carries 0 coins, even with an empty mobile
        // number and position.
        QCOMPARE(form.orderRequest({}, {}, {}).goldNum, 0);
    }
};

VELMORA_LOGIC_TEST_MAIN(WashOrderFormTest)
#include "tst_wash_order_form.moc"
