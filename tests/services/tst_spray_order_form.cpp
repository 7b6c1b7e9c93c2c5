/*
 * Checks VMSprayOrderForm, which leads an order through steps: services for parts, then a service
 * type, a store and a payment channel with an optional coin row. Each step's rows, and the section
 * count, appear only once the step before is taken. Reopening or emptying an earlier step clears
 * every choice after it, while typed fields survive. Photos attach to service rows by index.
 * orderRequest gathers the series, the prices, the choices and the contact fields into a
 * VMSprayOrderRequest.
 */
#include "services/VMSprayOrderForm.h"
#include "services/sprayPartTable.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

using C = VMSprayPartCode;
using W = VMSprayWork;
using PaymentRow = VMSprayOrderForm::PaymentRow;
using Channel = VMSprayOrderForm::PaymentRow;

// Front bumper ￥300 painted, ￥450 repaired; roof ￥200.50; door handle ￥80; up to `goldNum` coins.
VMSprayPriceTable prices(qint64 goldNum)
{
    return VMSprayPriceTable::fromData(QJsonObject{
        {u"front_guard_paint"_s, 300},
        {u"front_guard_both"_s, 450},
        {u"roof_paint"_s, u"200.50"_s},
        {u"handle_paint"_s, 80},
        {u"goldNum"_s, goldNum},
        {u"series_level_id"_s, u"2"_s},
    });
}

// A form ready to take services: series S7 with its prices, goldNum as the coin allowance and
// balance as the user's coins.
VMSprayOrderForm pricedForm(qint64 goldNum = 0, qint64 balance = 0)
{
    VMSprayOrderForm form;
    form.setSeries(u"S7"_s);
    form.setPriceTable(prices(goldNum));
    form.setUserGoldNumber(balance);
    return form;
}

VMCarStoreRow store(const QString &id)
{
    VMCarStoreRow row;
    row.storeID = id;
    return row;
}

// Takes the two steps before payment, the insurance type and then store S9, so that the payment
// rows appear.
void goToPayment(VMSprayOrderForm &form)
{
    form.chooseType(VMSprayServiceTypeInsurance);
    form.chooseStore(store(u"S9"_s));
}

} // namespace

class SprayOrderFormTest : public QObject
{
    Q_OBJECT

private slots:
    void eachStepComesInOnceTheOneBeforeIsTaken()
    {
        VMSprayOrderForm form = pricedForm();
        // At first only the part picker shows: one section and no type rows.
        QCOMPARE(form.sectionCount(), 1);
        QVERIFY(form.typeRows().isEmpty());
        // No store before a type, no payment before a store.
        form.chooseStore(store(u"S9"_s));
        QVERIFY(!form.chosenStore());
        QVERIFY(form.addService(C::a, W::Paint));
        // The first service opens the services and type sections. Both types are offered until one
        // is chosen, and then only that one is listed.
        QCOMPARE(form.sectionCount(), 3);
        QCOMPARE(form.typeRows(), (QList<VMSprayServiceType>{VMSprayServiceTypeSelfPaid, VMSprayServiceTypeInsurance}));
        form.chooseType(VMSprayServiceTypeInsurance);
        QCOMPARE(form.sectionCount(), 4);
        QCOMPARE(form.typeRows(), QList<VMSprayServiceType>{VMSprayServiceTypeInsurance});
        QVERIFY(form.paymentRows().isEmpty());
        form.chooseStore(store(u"S9"_s));
        // The store adds two sections, for the store and for payment, and marks the chosen store
        // as selected.
        QCOMPARE(form.sectionCount(), 6);
        QVERIFY(form.chosenStore()->storeSelected);
        QCOMPARE(form.paymentRows(), (QList<PaymentRow>{PaymentRow::Alipay, PaymentRow::WeChat}));
        // Choosing a channel leaves only its row, and reopenChannel lists both again.
        form.chooseChannel(Channel::WeChat);
        QCOMPARE(form.paymentRows(), QList<PaymentRow>{PaymentRow::WeChat});
        form.reopenChannel();
        QCOMPARE(form.paymentRows().size(), 2);
    }

    // Undoing an earlier choice takes the later ones away, down to the picker alone.
    void undoingTakesTheLaterStepsAway()
    {
        VMSprayOrderForm form = pricedForm(50, 100);
        form.addService(C::a, W::Paint);
        goToPayment(form);
        form.chooseChannel(Channel::Alipay);
        // Allowance 50 and balance 100 let the coins be chosen before the type is reopened.
        QVERIFY(form.toggleCoins());
        form.reopenType();
        QVERIFY(!form.chosenType());
        QVERIFY(!form.chosenStore());
        QVERIFY(!form.chosenChannel());
        QVERIFY(!form.coinsChosen());
        QCOMPARE(form.sectionCount(), 3);

        goToPayment(form);
        form.chooseChannel(Channel::Alipay);
        // removeServices returns the indices of the rows it removed, here the only row, 0. With no
        // services left the form falls back to its single section.
        QCOMPARE(form.removeServices(C::a), QList<int>{0});
        QCOMPARE(form.sectionCount(), 1);
        QVERIFY(!form.chosenType());
        QVERIFY(!form.chosenStore());
        QVERIFY(form.paymentRows().isEmpty());
    }

    void partsWaitForTheSeriesPrices()
    {
        VMSprayOrderForm form;
        form.setSeries(u"S7"_s);
        // Without a price table no service can be added.
        QVERIFY(!form.addService(C::a, W::Paint));
        form.setPriceTable(prices(0));
        QVERIFY(form.addService(C::a, W::RepairAndPaint));
        QCOMPARE(form.servicesTotalFen(), 45000);
        // Another series: nothing is added until its prices are in; then every part takes the
        // new series' price, as the server prices the order.
        form.setSeries(u"S8"_s);
        QVERIFY(!form.hasPrices());
        QVERIFY(!form.addService(C::i, W::Paint));
        QJsonObject dearer{{u"front_guard_both"_s, 600}};
        // This table has only the one key, yet the existing repair row reprices to 600 yuan, 60000
        // fen.
        form.setPriceTable(VMSprayPriceTable::fromData(dearer));
        QCOMPARE(form.servicesTotalFen(), 60000);
        QVERIFY(form.addService(C::a, W::RepairAndPaint));
        QCOMPARE(form.servicesTotalFen(), 2 * 60000);
        // The arguments are the mobile number, longitude and latitude, left empty here. The series
        // comes from the form.
        QCOMPARE(form.orderRequest({}, {}, {}).seriesId, u"S8"_s);
    }

    void aFullOrderTakesNoMore()
    {
        VMSprayOrderForm form = pricedForm();
        for (int i = 0; i < SprayOrderAmount::maximumServices; ++i)
            QVERIFY(form.addService(C::i, W::Paint));
        // isFull turns true exactly at the cap; after that addService returns false and the list
        // keeps its size.
        QVERIFY(form.isFull());
        QVERIFY(!form.addService(C::a, W::Paint));
        QCOMPARE(form.services().size(), SprayOrderAmount::maximumServices);
    }

    // The coin row comes with the payment rows only when the coins can be offered then; a
    // balance that arrives later leaves the rows and the amount as they are.
    void theCoinRowIsOfferedWhenTheStoreIsChosen_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("rowShown");
        QTest::addColumn<qint64>("goldNum");
        // Allowance 50 against a 300-yuan total gives a 50-coin deduction, 5000 fen off.
        QTest::newRow("coins to spend") << qint64(100) << true << qint64(50);
        // Shown, but a balance below the deduction cannot pay it.
        QTest::newRow("fewer than the deduction") << qint64(20) << true << qint64(0);
        QTest::newRow("none held") << qint64(0) << false << qint64(0);
    }

    void theCoinRowIsOfferedWhenTheStoreIsChosen()
    {
        QFETCH(qint64, balance);
        QFETCH(bool, rowShown);
        QFETCH(qint64, goldNum);
        VMSprayOrderForm form = pricedForm(50, balance);
        form.addService(C::a, W::Paint);
        goToPayment(form);
        QCOMPARE(form.coinRowShown(), rowShown);
        QCOMPARE(form.paymentRows().contains(PaymentRow::Coins), rowShown);
        QCOMPARE(form.toggleCoins(), goldNum > 0);
        QCOMPARE(form.goldNum(), goldNum);
        // totalPriceFen drops by 100 fen per coin spent: 30000 − 50 × 100 = 25000, or 30000 when
        // none are spent.
        QCOMPARE(form.totalPriceFen(), 30000 - goldNum * 100);
        form.setUserGoldNumber(500);
        QCOMPARE(form.coinRowShown(), rowShown);
        QCOMPARE(form.goldNum(), goldNum);
    }

    // The photos stay with their parts when another part goes, and the order says which is missing.
    void photosStayWithTheirParts()
    {
        VMSprayOrderForm form = pricedForm();
        form.addService(C::a, W::Paint);
        form.addService(C::i, W::Paint);
        form.addService(C::a, W::RepairAndPaint);
        form.addService(C::doorKnob, W::Paint);
        // Rows are numbered in the order they were added: 0 bumper paint, 1 roof, 2 bumper repair,
        // 3 handle. The photos go on rows 1 and 3.
        form.setPhoto(1, u"/img/roof.jpg"_s, u"/img/roof_s.jpg"_s);
        form.setPhoto(3, u"/img/handle.jpg"_s, u"/img/handle_s.jpg"_s);
        form.setPhoto(7, u"/img/none.jpg"_s, u"/img/none_s.jpg"_s); // no such row: ignored
        // Row 0 has no photo, so the bumper's name is reported.
        QCOMPARE(form.orderRequest({}, {}, {}).firstServiceWithoutPhoto(), sprayPartTable::part(C::a).name);
        // Both bumper rows go and are reported by their old indices, 0 and 2. The roof and handle
        // rows keep their photos as the new rows 0 and 1.
        QCOMPARE(form.removeServices(C::a), (QList<int>{0, 2}));
        const VMSprayOrderRequest request = form.orderRequest({}, {}, {});
        QCOMPARE(request.firstServiceWithoutPhoto(), std::nullopt);
        QCOMPARE(request.services.size(), 2);
        QCOMPARE(request.services.at(0).partName, sprayPartTable::part(C::i).name);
        QCOMPARE(request.services.at(0).imagePath, u"/img/roof.jpg"_s);
        QCOMPARE(request.services.at(1).serviceId, u"handle_paint"_s);
        QCOMPARE(request.services.at(1).thumbImagePath, u"/img/handle_s.jpg"_s);
    }

    void theOrderCarriesEveryChoice()
    {
        VMSprayOrderForm form = pricedForm(50, 100);
        form.addService(C::i, W::Paint);
        form.setPhoto(0, u"/img/roof.jpg"_s, u"/img/roof_s.jpg"_s);
        goToPayment(form);
        // Allowance 50 and balance 100 against the 200.50-yuan roof: min(50, 200) = 50 coins, 5000
        // fen off 20050.
        QVERIFY(form.toggleCoins());
        form.setName(u"张三"_s);
        form.setPhoneNo(u"13900001111"_s);
        form.setNightService(true);
        // Apart from the three arguments, everything comes from the form. series_level_id is taken
        // from the price table and stays the JSON string "2".
        const VMSprayOrderRequest request = form.orderRequest(u"13812345678"_s, u"117.9"_s, u"33.9"_s);
        QCOMPARE(request.mobileNo, u"13812345678"_s);
        QCOMPARE(request.longitude, u"117.9"_s);
        QCOMPARE(request.latitude, u"33.9"_s);
        QCOMPARE(request.carStoreId, u"S9"_s);
        QCOMPARE(request.seriesLevelId, QJsonValue(u"2"_s));
        QCOMPARE(request.serviceType, VMSprayServiceTypeInsurance);
        QCOMPARE(request.name, u"张三"_s);
        QCOMPARE(request.phoneNo, u"13900001111"_s);
        QVERIFY(request.nightState);
        // Pick-up was never ticked, so doorState stays false.
        QVERIFY(!request.doorState);
        QCOMPARE(request.goldNum, 50);
        QCOMPARE(form.totalPriceFen(), 20050 - 5000);
        // What was typed and ticked outlives a step taken back.
        form.reopenType();
        goToPayment(form);
        QCOMPARE(form.orderRequest({}, {}, {}).name, u"张三"_s);
        QVERIFY(form.orderRequest({}, {}, {}).nightState);
        // Reopening the type cleared the coin choice, so the request spends no coins.
        QCOMPARE(form.orderRequest({}, {}, {}).goldNum, 0);
    }
};

VELMORA_LOGIC_TEST_MAIN(SprayOrderFormTest)
#include "tst_spray_order_form.moc"
