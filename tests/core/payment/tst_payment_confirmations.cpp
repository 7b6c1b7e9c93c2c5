#include "core/payment/PaymentConfirmations.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PaymentResult)

// The orders of this run being confirmed: an outcome reaches whoever waits for its order, and
// one nobody told is handed on to be told wherever the user is.
class PaymentConfirmationsTest : public QObject
{
    Q_OBJECT

    PaymentConfirmations &confirmations = PaymentConfirmations::shared();

    static Confirmation wash(const QString &orderNo, const QJsonObject &choices = {})
    {
        return {orderNo, u"洗车"_s, u"45.00"_s, 10, u"13800138000"_s, u"createWashCarOrder"_s, choices};
    }

private slots:
    void init() { confirmations.clear(); }

    void anOutcomeIsToldOnce_data()
    {
        QTest::addColumn<bool>("awaitedByAFlow");
        QTest::addColumn<bool>("toldByTheCaller");
        QTest::addColumn<int>("untold");
        QTest::newRow("nobody waits") << false << false << 1;
        QTest::newRow("a payment of the order told it") << true << false << 0;
        QTest::newRow("the screen that paid told it") << false << true << 0;
    }

    void anOutcomeIsToldOnce()
    {
        QFETCH(bool, awaitedByAFlow);
        QFETCH(bool, toldByTheCaller);
        QFETCH(int, untold);
        confirmations.add(wash(u"W1"_s));
        QObject waiting;
        if (awaitedByAFlow)
            connect(&confirmations, &PaymentConfirmations::settled, &waiting, [this] { confirmations.markTold(); });
        QSignalSpy settled(&confirmations, &PaymentConfirmations::settled);
        QSignalSpy told(&confirmations, &PaymentConfirmations::untold);

        confirmations.settle(u"W1"_s, PaymentResult::Paid, QString(), toldByTheCaller);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(told.size(), untold);
        if (untold)
            QCOMPARE(told.constFirst().constFirst().toString(), u"洗车 ¥45.00 支付成功"_s);
        QVERIFY(!confirmations.contains(u"W1"_s));
        // A repeat of the outcome, or one of an order nobody confirms, goes nowhere.
        confirmations.settle(u"W1"_s, PaymentResult::Paid, QString());
        confirmations.settle(u"W2"_s, PaymentResult::Failed, QString());
        QCOMPARE(settled.size(), 1);
        QCOMPARE(told.size(), untold);
        // A later outcome, nobody telling it, is told again.
        confirmations.add(wash(u"W3"_s));
        QObject::disconnect(&confirmations, &PaymentConfirmations::settled, &waiting, nullptr);
        confirmations.settle(u"W3"_s, PaymentResult::Refused, u"订单已关闭"_s);
        QCOMPARE(told.constLast().constFirst().toString(), u"洗车 ¥45.00 未支付：订单已关闭"_s);
    }

    void underWayIsNoOutcome()
    {
        confirmations.add(wash(u"W1"_s));
        QSignalSpy settled(&confirmations, &PaymentConfirmations::settled);
        confirmations.settle(u"W1"_s, PaymentResult::UnderWay, u"支付结果确认中"_s);
        QVERIFY(settled.isEmpty());
        QVERIFY(confirmations.contains(u"W1"_s));
    }

    void aServiceFindsItsLatestOrderOfTheUser()
    {
        QCOMPARE(confirmations.ofService(u"createWashCarOrder"_s, u"13800138000"_s), std::nullopt);
        confirmations.add(wash(u"W1"_s, {{u"serviceId"_s, u"1"_s}}));
        confirmations.add(wash(u"W2"_s, {{u"serviceId"_s, u"2"_s}}));
        Confirmation spray = wash(u"S1"_s);
        spray.service = u"createSprayOrder"_s;
        confirmations.add(spray);
        QCOMPARE(confirmations.ofService(u"createWashCarOrder"_s, u"13800138000"_s)->orderNo, u"W2"_s);
        QCOMPARE(confirmations.ofService(u"createWashCarOrder"_s, u"13900000000"_s), std::nullopt);
        QCOMPARE(confirmations.ofService(QString(), u"13800138000"_s), std::nullopt);
        // Known unpaid and paid by no payment of this run: dropped without an outcome.
        QSignalSpy settled(&confirmations, &PaymentConfirmations::settled);
        confirmations.drop(u"W2"_s);
        QCOMPARE(confirmations.ofService(u"createWashCarOrder"_s, u"13800138000"_s)->orderNo, u"W1"_s);
        QVERIFY(settled.isEmpty());
    }

    // A late outcome in the words the user reads on the screens: what was paid for, the
    // amount with two decimals however the order carried it, and how it ended.
    void aLateOutcomeIsToldAsTheScreensWriteMoney_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<PaymentResult>("result");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("told");
        QTest::newRow("deposit, whole yuan")
            << u"买车订金"_s << u"3000"_s << PaymentResult::Paid << QString() << u"买车订金 ¥3000.00 支付成功"_s;
        QTest::newRow("wash, two decimals")
            << u"洗车"_s << u"45.00"_s << PaymentResult::Paid << QString() << u"洗车 ¥45.00 支付成功"_s;
        QTest::newRow("one decimal") << u"钣喷"_s << u"80.5"_s << PaymentResult::Cancelled << QString()
                                     << u"钣喷 ¥80.50 未支付"_s;
        QTest::newRow("refused with its reason")
            << u"新车经纪订金"_s << u"3000.00"_s << PaymentResult::Refused << u"该订单已支付"_s
            << u"新车经纪订金 ¥3000.00 未支付：该订单已支付"_s;
        QTest::newRow("failed plainly") << u"洗车"_s << u" 25 "_s << PaymentResult::Failed << QString()
                                        << u"洗车 ¥25.00 支付未成功"_s;
        QTest::newRow("no amount, as it came")
            << u"洗车"_s << u"—"_s << PaymentResult::Paid << QString() << u"洗车 ¥— 支付成功"_s;
    }

    void aLateOutcomeIsToldAsTheScreensWriteMoney()
    {
        QFETCH(QString, what);
        QFETCH(QString, amount);
        QFETCH(PaymentResult, result);
        QFETCH(QString, reason);
        QFETCH(QString, told);
        confirmations.add({u"O1"_s, what, amount, 0, u"13800138000"_s, {}, {}});
        QSignalSpy untold(&confirmations, &PaymentConfirmations::untold);
        confirmations.settle(u"O1"_s, result, reason);
        QCOMPARE(untold.size(), 1);
        QCOMPARE(untold.constFirst().constFirst().toString(), told);
    }

    // Another entry that joined an order being confirmed (a car detail whose booking is the
    // used-car order of the same car) pays that order: its outcome keeps the order's own words.
    void anOrderJoinedKeepsItsOwnWords()
    {
        const QJsonObject usedCarChoices{{u"carId"_s, u"4"_s}};
        confirmations.add(
            {u"YY1"_s, u"二手车经纪订金"_s, u"3000.00"_s, 0, u"13800138000"_s, u"createOldBuyCary"_s, usedCarChoices});
        confirmations.add({u"YY1"_s, u"买车订金"_s, u"3000"_s, 0, u"13800138000"_s, {}, {}});
        QCOMPARE(confirmations.find(u"YY1"_s)->what, u"二手车经纪订金"_s);
        QCOMPARE(confirmations.ofService(u"createOldBuyCary"_s, u"13800138000"_s)->choices, usedCarChoices);
        QSignalSpy untold(&confirmations, &PaymentConfirmations::untold);
        confirmations.settle(u"YY1"_s, PaymentResult::Paid, QString());
        QCOMPARE(untold.constFirst().constFirst().toString(), u"二手车经纪订金 ¥3000.00 支付成功"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(PaymentConfirmationsTest)
#include "tst_payment_confirmations.moc"
