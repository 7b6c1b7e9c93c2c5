/*
 * Checks how Order turns its fields and the merchant settings into the quoted key="value" string
 * that description() returns, and which values canBeSigned() accepts. initTestCase writes partner
 * and seller into an INI file and points ServiceSettings at it before any slot builds an Order, so
 * every Order built later starts with those two pairs. The data-driven slots hand a fresh Order to
 * an Edit lambda and then compare the result. Every expected string ends in the fixed member, or
 * has pairs after it.
 */
#include "core/payment/Order.h"
#include "platform/base/ServiceSettings.h"
#include "tests/support/TestSupport.h"

#include <QSettings>

using namespace Qt::StringLiterals;

using Edit = std::function<void(Order &)>;
// Registers Edit so that addColumn<Edit> and QFETCH can carry a lambda as a column value.
Q_DECLARE_METATYPE(Edit)

class OrderTest : public QObject
{
    Q_OBJECT

    const QString fixed =
        u"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\""_s;

private slots:
    void initTestCase()
    {
        const QString path = TestSupport::dataDirectory() + u"/services.ini"_s;
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(u"alipay/partner"_s, u"2088101568358171"_s);
        settings.setValue(u"alipay/seller"_s, u"pay@example.com"_s);
        // sync writes the file now, before ServiceSettings is pointed at it, instead of when
        // settings goes out of scope.
        settings.sync();
        ServiceSettings::setFilePath(path);
    }

    void paymentOrderReadsInTheServiceOrder()
    {
        Order order;
        order.tradeNO = u"WO20150312001"_s;
        order.productName = u"洗车服务"_s;
        order.productDescription = u"0|5"_s;
        order.amount = u"25.00"_s;
        order.notifyURL = u"http://127.0.0.1:8080/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
        // The pairs follow the field order: partner, seller_id, out_trade_no, subject, body,
        // total_fee, notify_url, then the fixed tail.
        QCOMPARE(order.description(),
                 u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"WO20150312001\""
                 u"&subject=\"洗车服务\"&body=\"0|5\"&total_fee=\"25.00\""
                 u"&notify_url=\"http://127.0.0.1:8080/Tarvoni/rs/mallAlipayService/mallAlipayCallback\""_s
                     + fixed);
    }

    void fieldsAreWrittenAsTheyStand_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("expected");
        const QString head = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\""_s;
        // Unset fields write no pair at all. Yet the next row shows that assigning even a null
        // QString writes out_trade_no="", so a field being set, not being empty, decides whether
        // it appears.
        QTest::newRow("new order") << Edit([](Order &) {}) << head + fixed;
        QTest::newRow("empty text is written")
            << Edit([](Order &o) { o.tradeNO = QString(); }) << head + u"&out_trade_no=\"\""_s + fixed;
        // Values go in verbatim, with no escaping; canBeSigned is what catches such values.
        QTest::newRow("quote and ampersand unchanged")
            << Edit([](Order &o) { o.productName = u"a\"b&c=d"_s; }) << head + u"&subject=\"a\"b&c=d\""_s + fixed;
        // Each pair after partner carries its own leading &, so without partner the string opens
        // with "&seller_id".
        QTest::newRow("no partner, seller keeps its &")
            << Edit([](Order &o) { o.partner.reset(); }) << u"&seller_id=\"pay@example.com\""_s + fixed;
        QTest::newRow("date and app id last") << Edit([](Order &o) {
            o.appID = u"app"_s;
            o.rsaDate = u"2015-03-12"_s;
        }) << head + fixed + u"&sign_date=\"2015-03-12\"&app_id=\"app\""_s;
        // Extra pairs come last, in list order, even one whose key repeats partner.
        QTest::newRow("extra pairs after all") << Edit([](Order &o) {
            o.extraParams = {{{u"partner"_s, u"x"_s}, {u"a"_s, u""_s}}};
        }) << head + fixed + u"&partner=\"x\"&a=\"\""_s;
    }

    void fieldsAreWrittenAsTheyStand()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, expected);
        Order order;
        edit(order);
        QCOMPARE(order.description(), expected);
    }

    void onlyValuesThatKeepToTheirPairCanBeSigned_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("signable");
        QTest::newRow("plain order") << Edit([](Order &o) { o.tradeNO = u"YY1"_s; }) << true;
        QTest::newRow("text, bars and a URL") << Edit([](Order &o) {
            o.productName = u"买车订金"_s;
            o.productDescription = u"2|0"_s;
            o.notifyURL = u"http://127.0.0.1:8080/a?b=c"_s;
        }) << true;
        // This value closes its quote and opens a second total_fee pair, which is why it must be
        // refused.
        QTest::newRow("order number adding a second total_fee")
            << Edit([](Order &o) { o.tradeNO = u"YY1\"&total_fee=\"0.01"_s; }) << false;
        QTest::newRow("quote in the subject") << Edit([](Order &o) { o.productName = u"a\"b"_s; }) << false;
        QTest::newRow("ampersand in the amount") << Edit([](Order &o) { o.amount = u"1&"_s; }) << false;
        QTest::newRow("ampersand in a merchant setting") << Edit([](Order &o) { o.seller = u"a&b"_s; }) << false;
        QTest::newRow("extra pair with a quote") << Edit([](Order &o) {
            o.extraParams = {{{u"a"_s, u"\""_s}}};
        }) << false;
        QTest::newRow("extra pair without a name") << Edit([](Order &o) {
            o.extraParams = {{{QString(), u"c"_s}}};
        }) << false;
        // An = is accepted inside a URL value (row above) but refused in an extra key.
        QTest::newRow("extra key with =") << Edit([](Order &o) { o.extraParams = {{{u"a=b"_s, u"c"_s}}}; }) << false;
    }

    void onlyValuesThatKeepToTheirPairCanBeSigned()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, signable);
        Order order;
        edit(order);
        QCOMPARE(order.canBeSigned(), signable);
    }

    void withoutSettingsTheMerchantIsAPlaceholder()
    {
        const QString path = ServiceSettings::filePath();
        ServiceSettings::setFilePath(QString());
        // Settings are read at construction: restoring the path on the next line leaves this order
        // with the placeholder partner. The restore comes before any QCOMPARE, because a failing
        // compare returns early and would leave later slots without settings.
        const Order order;
        ServiceSettings::setFilePath(path);
        QCOMPARE(order.partner.value_or(QString()), u"0000000000000000"_s);
        QVERIFY(order.description().startsWith(u"partner=\"0000000000000000\"&seller_id=\""_s));
    }
};

VELMORA_LOGIC_TEST_MAIN(OrderTest)
#include "tst_order.moc"
