#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/support/DueOrders.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {
// The member whose demo orders fill the lists; 13900000000, used below, stands for a member with
// none.
const QString member = u"13800138000"_s;
// Full request paths, unlike the bare endpoint names the list tests pass to the client.
const QString alipayNotice = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString prepay = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
const QString weChatNotice = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
} // namespace

// The stand-in's order lists, quote lists and the changes the app makes to them.
class OrderListEndpointsTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    // Members are built in declaration order, so standin already exists when client is bound to
    // it; swapping these two lines would bind the client to an unbuilt fixture.
    StandinClient client{standin};

    // Every row of a member's list, page by page as the app asks.
    QList<QJsonObject> everyRow(const QString &endpoint, const QJsonObject &extra = {})
    {
        // Pages are asked for 20 rows at a time and the loop stops at the first short page; a list
        // of exactly 40 rows therefore costs a third request that comes back empty. The page cap
        // of 49 bounds the read at 980 rows.
        QList<QJsonObject> rows;
        for (int page = 1; page < 50; ++page) {
            QJsonObject params = extra;
            // toString(member) falls back to the test member when extra has no string mobileNo;
            // with extra {mobileNo: 13900000000} that member's list is read instead.
            params.insert(u"mobileNo"_s, extra.value(u"mobileNo"_s).toString(member));
            params.insert(u"pageno"_s, page);
            params.insert(u"pagesize"_s, 20);
            const QJsonArray data = client.list(endpoint, params);
            for (const QJsonValue &row : data)
                rows.append(row.toObject());
            // A short page, including an empty one, means the list has ended.
            if (data.size() < 20)
                break;
        }
        return rows;
    }

    // Returns an empty object when no row has that id, so a following value(orderState) is
    // undefined and a comparison against 25 or 30 fails instead of crashing.
    QJsonObject rowOf(const QString &endpoint, const QString &id)
    {
        for (const QJsonObject &row : everyRow(endpoint)) {
            if (row.value(u"id"_s).toString() == id)
                return row;
        }
        return {};
    }

    // withCar true wants a row with a car id; false wants an intention order with none. With
    // withCar false, an empty carId gives isEmpty() true, and true != false picks the row.
    QJsonObject firstRow(const QString &endpoint, int orderState, bool withCar)
    {
        for (const QJsonObject &row : everyRow(endpoint)) {
            if (row.value(u"orderState"_s).toInt() == orderState
                && row.value(u"carId"_s).toString().isEmpty() != withCar)
                return row;
        }
        return {};
    }

    // Replies carry status as text, "0" for accepted and "1" for refused; a missing status reads
    // as an empty string and fails every comparison.
    static QString status(const QJsonObject &reply) { return reply.value(u"status"_s).toString(); }

private slots:
    void init() { standin.reset(); }

    void demoOrdersInEveryStateOfBothKinds_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QList<int>>("carTypes");
        QTest::addColumn<bool>("brokerage");
        // Bookings hold both car types, 0 and 1, in every state; each brokerage list holds only
        // its own car type.
        QTest::newRow("bookings and own orders") << u"appointmentOrderList"_s << QList<int>{0, 1} << false;
        QTest::newRow("new-car brokerage") << u"newCarBuyOrderList"_s << QList<int>{0} << true;
        QTest::newRow("used-car brokerage") << u"oldCarBuyOrderList"_s << QList<int>{1} << true;
    }

    void demoOrdersInEveryStateOfBothKinds()
    {
        QFETCH(QString, endpoint);
        QFETCH(QList<int>, carTypes);
        QFETCH(bool, brokerage);
        const QList<QJsonObject> rows = everyRow(endpoint);
        // Collects (carType, orderState) pairs so that every state can be checked for each car
        // type after the loop.
        QSet<QPair<int, int>> seen;
        bool withCar = false;
        bool intention = false;
        for (const QJsonObject &row : rows) {
            seen.insert({row.value(u"carType"_s).toInt(), row.value(u"orderState"_s).toInt()});
            QVERIFY(row.value(u"id"_s).isString());
            QVERIFY(row.value(u"series_level_id"_s).toInt() >= 1);
            QVERIFY(row.value(u"carStoreBean"_s).isObject());
            for (const QString &key :
                 {u"createDate"_s, u"brandName"_s, u"seriesName"_s, u"modelName"_s, u"carColorName"_s, u"carColorId"_s,
                  u"carPic"_s, u"licenceTime"_s, u"merchantName"_s, u"merchantPhoneNo"_s})
                QVERIFY2(row.value(key).isString(), qPrintable(key));
            for (const QString &key :
                 {u"carType"_s, u"orderState"_s, u"payMentState"_s, u"type"_s, u"price"_s, u"drivingRange"_s})
                QVERIFY2(row.value(key).isDouble(), qPrintable(key));
            // Only brokerage lists carry a buyer name and a commission text.
            if (brokerage) {
                QVERIFY(!row.value(u"name"_s).toString().isEmpty());
                QVERIFY(row.value(u"commission"_s).isString());
            }
            if (row.value(u"carId"_s).toString().isEmpty()) {
                intention = true;
                QCOMPARE(row.value(u"type"_s), QJsonValue(1));
            } else {
                withCar = true;
                QVERIFY(row.value(u"carPic"_s).toString().startsWith(standin.baseUrl() + u"/images/"_s));
                QVERIFY(row.value(u"carColorId"_s).toString().startsWith(u'#'));
            }
            // A used-car intention carries its limits, maxCarAge and minPrice, as numbers.
            if (row.value(u"carType"_s).toInt() == 1 && row.value(u"type"_s).toInt() == 1)
                QVERIFY(row.value(u"maxCarAge"_s).isDouble() && row.value(u"minPrice"_s).isDouble());
        }
        for (const int carType : carTypes) {
            // Ten order states, each required for every car type of the row: the bookings row
            // checks twenty pairs, each brokerage row ten.
            for (const int state : {10, 20, 25, 30, 35, 40, 50, 60, 70, 100})
                QVERIFY2(seen.contains({carType, state}), qPrintable(u"%1/%2"_s.arg(carType).arg(state)));
        }
        // Each list must hold both an order with a car and one without.
        QVERIFY(withCar && intention);
        // Nobody else's orders, and none for a member who has none.
        QVERIFY(everyRow(endpoint, {{u"mobileNo"_s, u"13900000000"_s}}).isEmpty());
        // A request with no mobileNo at all is refused with status 1, not answered with an empty
        // page.
        QCOMPARE(status(client.post(endpoint, {{u"pageno"_s, 1}, {u"pagesize"_s, 20}})), u"1"_s);
    }

    void listsPage_data()
    {
        // Pages are given as QJsonValue so the rows can send numbers, text or fractions.
        QTest::addColumn<QJsonValue>("pageno");
        QTest::addColumn<QJsonValue>("pagesize");
        QTest::addColumn<int>("rows"); // -1: refused
        // Ten demo orders: pages of four hold 4, 4 and 2.
        QTest::newRow("page 1") << QJsonValue(1) << QJsonValue(4) << 4;
        QTest::newRow("last page") << QJsonValue(3) << QJsonValue(4) << 2;
        QTest::newRow("past the end") << QJsonValue(4) << QJsonValue(4) << 0;
        // Numbers sent as text are read as numbers: page 2 of 4 holds 4 rows.
        QTest::newRow("numbers as text") << QJsonValue(u"2"_s) << QJsonValue(u"4"_s) << 4;
        QTest::newRow("page 0") << QJsonValue(0) << QJsonValue(20) << -1;
        // A fractional page number is refused, not rounded.
        QTest::newRow("a fraction of a page") << QJsonValue(1.5) << QJsonValue(20) << -1;
        // 1e300 is far beyond any page count the list could serve and must be refused.
        QTest::newRow("a huge page") << QJsonValue(1e300) << QJsonValue(20) << -1;
        // A page size of 20 is served but 1000 is refused.
        QTest::newRow("too many rows") << QJsonValue(1) << QJsonValue(1000) << -1;
    }

    void listsPage()
    {
        QFETCH(QJsonValue, pageno);
        QFETCH(QJsonValue, pagesize);
        QFETCH(int, rows);
        const QJsonObject reply = client.post(
            u"newCarBuyOrderList"_s, {{u"mobileNo"_s, member}, {u"pageno"_s, pageno}, {u"pagesize"_s, pagesize}});
        // Refused paging answers status 1 with the paging error text, which is checked in place of
        // a row count.
        if (rows < 0) {
            QCOMPARE(status(reply), u"1"_s);
            QCOMPARE(reply.value(u"info"_s).toString(), u"分页参数错误"_s);
        } else {
            QCOMPARE(reply.value(u"data"_s).toArray().size(), rows);
        }
    }

    void favouritesAreListed()
    {
        // Reads the whole favourites list again on each call, so every check sees the list as it
        // stands then.
        const auto ids = [this] {
            QStringList found;
            for (const QJsonObject &row : everyRow(u"collectCarList"_s))
                found.append(row.value(u"carid"_s).toString());
            return found;
        };
        QVERIFY(ids().isEmpty());
        for (const QString &carId : {u"3"_s, u"7"_s})
            QCOMPARE(status(client.post(u"collectCar"_s, {{u"id"_s, carId}, {u"mobileNo"_s, member}})), u"0"_s);
        // Favourites list the newest first: car 7, collected after car 3, comes first.
        QCOMPARE(ids(), (QStringList{u"7"_s, u"3"_s}));
        // The first favourite row, car 7, compared below with the car list's row for the same car.
        const QJsonObject row = everyRow(u"collectCarList"_s).first();
        // The car list's own row, so the car row shows it alike.
        const QJsonArray listed = client.list(
            u"carList"_s, {{u"pageno"_s, 1}, {u"pagesize"_s, 100}, {u"carType"_s, 2}, {u"cityId"_s, u""_s}});
        for (const QJsonValue &car : listed) {
            if (car.toObject().value(u"carid"_s) == QJsonValue(u"7"_s))
                QCOMPARE(row, car.toObject());
        }
        // The cancel's reply is not checked; the list that follows shows its effect.
        client.post(u"cancleCollectCar"_s, {{u"id"_s, u"7"_s}, {u"mobileNo"_s, member}});
        QCOMPARE(ids(), QStringList{u"3"_s});
    }

    // A booking is an unpaid order until Alipay says its deposit was paid.
    void bookingIsListedAndItsDepositPaid()
    {
        // A level-3 car the member has no booking of.
        const QJsonObject booking{{u"carId"_s, u"10"_s},   {u"name"_s, u"王小明"_s},
                                  {u"sex"_s, 1},           {u"phoneNo"_s, u"13912345678"_s},
                                  {u"mobileNo"_s, member}, {u"payMentState"_s, 1}};
        // The booking's order id comes back under data.orderId.
        const QString orderId =
            client.post(u"lineBookingBuyCar"_s, booking).value(u"data"_s).toObject().value(u"orderId"_s).toString();
        // A new booking lists first, so the first row is the one just made.
        const QJsonObject row = everyRow(u"appointmentOrderList"_s).first();
        QCOMPARE(row.value(u"id"_s).toString(), orderId);
        QCOMPARE(row.value(u"carId"_s).toString(), u"10"_s);
        // State 25 is the unpaid booking, which the payment notices below move to 30.
        QCOMPARE(row.value(u"orderState"_s), QJsonValue(25));
        QCOMPARE(row.value(u"payMentState"_s), QJsonValue(1));
        QCOMPARE(row.value(u"series_level_id"_s), QJsonValue(3));
        QCOMPARE(row.value(u"carType"_s), QJsonValue(1));

        // Builds a signed Alipay notice whose out_trade_no is the booking's id, with the given
        // amount and trade status.
        const auto notice = [&](const QString &fee, const QString &status) {
            return client.postForm(
                alipayNotice,
                PaymentTestSettings::signedAlipayNotice(
                    {{u"out_trade_no"_s, orderId}, {u"total_fee"_s, fee}, {u"trade_status"_s, status}}));
        };
        // A payment of another amount pays nothing: it is kept to be returned.
        QCOMPARE(notice(u"3.00"_s, u"TRADE_SUCCESS"_s), "success"_ba);
        // A notice whose trade is still waiting for payment is answered fail and leaves the order
        // unpaid at 25.
        QCOMPARE(notice(u"3000.00"_s, u"WAIT_BUYER_PAY"_s), "fail"_ba);
        QCOMPARE(rowOf(u"appointmentOrderList"_s, orderId).value(u"orderState"_s), QJsonValue(25));
        // 3000.00 is the deposit for this level-3 car, at 1000 yuan per level, so this notice pays
        // it and the booking moves to 30.
        QCOMPARE(notice(u"3000.00"_s, u"TRADE_SUCCESS"_s), "success"_ba);
        QCOMPARE(rowOf(u"appointmentOrderList"_s, orderId).value(u"orderState"_s), QJsonValue(30));
        const QJsonObject pay{{u"mobileNo"_s, member},
                              {u"orderNo"_s, orderId},
                              {u"payMoney"_s, u"3000"_s},
                              {u"payType"_s, 2},
                              {u"goldNum"_s, 0}};
        // A paid order gets the no-payment-needed text instead of a new prepay order.
        QCOMPARE(client.post(prepay, pay).value(u"info"_s).toString(), u"订单无需支付"_s);
    }

    // Handing out a WeChat prepay order pays nothing: WeChat's notice for its prepay id does, once.
    void bookingDepositPaidByWeChatNotice()
    {
        // A level-3 car the member has no booking of.
        const QJsonObject booking{{u"carId"_s, u"10"_s},   {u"name"_s, u"王小明"_s},
                                  {u"sex"_s, 1},           {u"phoneNo"_s, u"13912345678"_s},
                                  {u"mobileNo"_s, member}, {u"payMentState"_s, 1}};
        const QString orderId =
            client.post(u"lineBookingBuyCar"_s, booking).value(u"data"_s).toObject().value(u"orderId"_s).toString();
        const QJsonObject pay{{u"mobileNo"_s, member},
                              {u"orderNo"_s, orderId},
                              {u"payMoney"_s, u"3000"_s},
                              {u"payType"_s, 2},
                              {u"goldNum"_s, 0}};
        // Each call hands out a new prepay id for the same order, which the test uses as a
        // cancelled sheet and a paid one.
        const auto prepayId = [&] {
            return client.post(prepay, pay).value(u"object"_s).toObject().value(u"prepayId"_s).toString();
        };
        // Builds a signed WeChat notice for the given prepay id with return_code SUCCESS and the
        // given result_code.
        const auto notice = [&](const QString &id, const char *result) {
            return client.postForm(
                weChatNotice,
                PaymentTestSettings::signedWeChatNotice({{u"return_code"_s, u"SUCCESS"_s},
                                                         {u"result_code"_s, QString::fromLatin1(result)},
                                                         {u"prepay_id"_s, id}}));
        };
        // Reads the order's state from the list as the app would see it.
        const auto state = [&] { return rowOf(u"appointmentOrderList"_s, orderId).value(u"orderState"_s); };

        // The first sheet was cancelled: no notice, the order is still due and can be paid again.
        const QString cancelled = prepayId();
        QVERIFY(!cancelled.isEmpty());
        QCOMPARE(state(), QJsonValue(25));
        const QString paid = prepayId();
        QVERIFY(!paid.isEmpty());
        QVERIFY(paid != cancelled);

        QCOMPARE(notice(u"wx20150312000000ffffffffffffffff"_s, "SUCCESS"), "FAIL"_ba);
        // A FAIL result for a real prepay id is answered FAIL and pays nothing.
        QCOMPARE(notice(paid, "FAIL"), "FAIL"_ba);
        QCOMPARE(state(), QJsonValue(25));
        QCOMPARE(notice(paid, "SUCCESS"), "SUCCESS"_ba);
        QCOMPARE(state(), QJsonValue(30));
        // A genuine repeat, or one for the order's other prepay id, is answered with success (so that
        // WeChat stops sending it) and changes nothing.
        QCOMPARE(notice(paid, "SUCCESS"), "SUCCESS"_ba);
        QCOMPARE(notice(cancelled, "SUCCESS"), "SUCCESS"_ba);
        // A FAIL result is still answered FAIL once the order is paid.
        QCOMPARE(notice(paid, "FAIL"), "FAIL"_ba);
        QCOMPARE(state(), QJsonValue(30));
        // After the WeChat payment, asking for another prepay order gets the same
        // no-payment-needed text as after Alipay.
        QCOMPARE(client.post(prepay, pay).value(u"info"_s).toString(), u"订单无需支付"_s);
    }

    // Money the payment services took whose notice has not come: the list asks them first and
    // shows the deposit paid, as the order stands.
    void aDepositTheServicesTookIsListedPaidBeforeItsNotice()
    {
        // Sets the WeChat notice path's reply to a plain-text FAIL before the payment is taken
        // elsewhere.
        standin->setReply(weChatNotice, StandinReply::raw("FAIL", "text/plain"));
        const QJsonObject booking{{u"carId"_s, u"10"_s},   {u"name"_s, u"王小明"_s},
                                  {u"sex"_s, 1},           {u"phoneNo"_s, u"13912345678"_s},
                                  {u"mobileNo"_s, member}, {u"payMentState"_s, 1}};
        const QString orderId =
            client.post(u"lineBookingBuyCar"_s, booking).value(u"data"_s).toObject().value(u"orderId"_s).toString();
        // Pays the order through the WeChat service without its notice arriving; the reply's data
        // holds the trade number checked below.
        const QJsonObject paid = DueOrders::payByWeChatElsewhere(standin.server(), orderId);
        QCOMPARE(paid.value(u"status"_s).toString(), u"0"_s);
        QVERIFY(!standin->state().payableOrders().isPaid(orderId));

        // Reading the booking list is what pays it: the row already shows 30, and the state agrees
        // on the next line.
        QCOMPARE(rowOf(u"appointmentOrderList"_s, orderId).value(u"orderState"_s), QJsonValue(30));
        QVERIFY(standin->state().payableOrders().isPaid(orderId));
        QCOMPARE(PaidTrades::paidTrade(standin->state(), orderId)->value(u"tradeNo"_s).toString(),
                 paid.value(u"data"_s).toObject().value(u"tradeNo"_s).toString());
        // The amount matched the deposit, so nothing is kept to be returned.
        QVERIFY(PaidTrades::paymentsToReturn(standin->state()).isEmpty());
    }

    // An order without a car in state 20 carries its dealers' quotes; choosing one prices the order.
    void choosingAQuotePricesTheOrder()
    {
        // An intention order (no car) of the new-car list still waiting at state 20 for its
        // quotes.
        const QJsonObject order = firstRow(u"newCarBuyOrderList"_s, 20, false);
        const QString orderId = order.value(u"id"_s).toString();
        QVERIFY(!orderId.isEmpty());
        const QJsonArray quotes =
            client.list(u"newCarOrderQuoteList"_s,
                        {{u"id"_s, orderId}, {u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
        QCOMPARE(quotes.size(), 3);
        bool withoutCommission = false;
        for (const QJsonValue &value : quotes) {
            const QJsonObject quote = value.toObject();
            const QJsonObject store = quote.value(u"carStoreBean"_s).toObject();
            QVERIFY(!quote.value(u"id"_s).toString().isEmpty());
            // Quotes on an order carry id, not quoteId, unlike the flat quotes on a published car
            // further down.
            QVERIFY(!quote.contains(u"quoteId"_s));
            QCOMPARE(quote.value(u"state"_s), QJsonValue(0));
            QVERIFY(quote.value(u"price"_s).toDouble() > 0);
            QVERIFY(quote.value(u"commission"_s).isString());
            // At least one of the three quotes must have an empty commission.
            withoutCommission = withoutCommission || quote.value(u"commission"_s).toString().isEmpty();
            for (const QString &key : {u"sendTime"_s, u"memo"_s, u"merchantInfoName"_s, u"merchantNo"_s})
                QVERIFY(!quote.value(key).toString().isEmpty());
            QVERIFY(store.value(u"carStoreImage"_s).toString().startsWith(standin.baseUrl() + u"/images/store-"_s));
            for (const QString &key : {u"carStoreName"_s, u"carStoreAddress"_s, u"highPraiseRate"_s})
                QVERIFY(!store.value(key).toString().isEmpty());
        }
        QVERIFY(withoutCommission);
        // Another member asking for this order's quotes is refused with status 1.
        QCOMPARE(
            status(client.post(u"newCarOrderQuoteList"_s, {{u"id"_s, orderId}, {u"mobileNo"_s, u"13900000000"_s}})),
            u"1"_s);

        const QJsonObject chosen = quotes.at(1).toObject();
        const QJsonObject choice{{u"mobileNo"_s, member}, {u"id"_s, chosen.value(u"id"_s)}};
        // Another member's choice is refused before the owner chooses, so the owner's choice below
        // is the first.
        QCOMPARE(status(client.post(u"choiceNewQuote"_s,
                                    {{u"mobileNo"_s, u"13900000000"_s}, {u"id"_s, chosen.value(u"id"_s)}})),
                 u"1"_s);
        QCOMPARE(status(client.post(u"choiceNewQuote"_s, choice)), u"0"_s);
        // A second choice on the same order is refused with the already-chosen text.
        QCOMPARE(client.post(u"choiceNewQuote"_s, choice).value(u"info"_s).toString(), u"该订单已选择报价"_s);

        const QJsonObject priced = rowOf(u"newCarBuyOrderList"_s, orderId);
        // Choosing moves the order from 20 to 25 and copies the chosen quote's price and store
        // onto it.
        QCOMPARE(priced.value(u"orderState"_s), QJsonValue(25));
        QCOMPARE(priced.value(u"price"_s), chosen.value(u"price"_s));
        QCOMPARE(priced.value(u"carStoreBean"_s).toObject().value(u"carStoreName"_s),
                 chosen.value(u"carStoreBean"_s).toObject().value(u"carStoreName"_s));
        const QJsonArray after = client.list(u"newCarOrderQuoteList"_s, {{u"id"_s, orderId}, {u"mobileNo"_s, member}});
        // The chosen quote, second of three, is marked state 1.
        QCOMPARE(after.at(1).toObject().value(u"state"_s), QJsonValue(1));

        // Its deposit is the series level × 1000 yuan, whatever the app offers.
        const qint64 level = priced.value(u"series_level_id"_s).toInt();
        QJsonObject pay{{u"mobileNo"_s, member},
                        {u"orderNo"_s, orderId},
                        {u"payType"_s, 2},
                        {u"goldNum"_s, 0},
                        {u"payMoney"_s, u"1"_s}};
        // An offer of 1 yuan is refused with the amount-mismatch text.
        QCOMPARE(client.post(prepay, pay).value(u"info"_s).toString(), u"支付金额不符"_s);
        // For example a level-2 series needs "2000"; any other amount is refused as above.
        pay.insert(u"payMoney"_s, QString::number(level * 1000));
        QCOMPARE(status(client.post(prepay, pay)), u"0"_s);
    }

    void quotesOnAPublishedCarAreFlatAndChosenOnce()
    {
        standin->state().records().add(OrderKinds::publishedCar,
                                       {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}, {u"price"_s, 12.5}});
        const QJsonObject params{{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}};
        const QJsonArray quotes = client.list(u"quoteList"_s, params);
        QCOMPARE(quotes.size(), 3);
        for (const QJsonValue &value : quotes) {
            const QJsonObject quote = value.toObject();
            QVERIFY(!quote.contains(u"carStoreBean"_s));
            QVERIFY(!quote.value(u"quoteId"_s).toString().isEmpty());
            QVERIFY(!quote.value(u"carStoreName"_s).toString().isEmpty());
            // Each quote lies between 11 and 13, around the car's price of 12.5.
            QVERIFY(quote.value(u"price"_s).toDouble() > 11 && quote.value(u"price"_s).toDouble() < 13);
        }
        // A second listing returns the same quotes, so they are made once and kept.
        QCOMPARE(client.list(u"quoteList"_s, params), quotes);
        QCOMPARE(status(client.post(u"quoteList"_s, {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, u"13900000000"_s}})),
                 u"1"_s);

        const QString quoteId = quotes.at(2).toObject().value(u"quoteId"_s).toString();
        const QJsonObject choice{{u"quoteId"_s, quoteId}, {u"carOrderId"_s, u"9001"_s}, {u"mobileNo"_s, member}};
        // The right quote on the wrong car, 9002, is refused.
        QCOMPARE(status(client.post(u"choiceQuote"_s,
                                    {{u"quoteId"_s, quoteId}, {u"carOrderId"_s, u"9002"_s}, {u"mobileNo"_s, member}})),
                 u"1"_s);
        QCOMPARE(status(client.post(u"choiceQuote"_s, choice)), u"0"_s);
        QCOMPARE(client.list(u"quoteList"_s, params).at(2).toObject().value(u"state"_s), QJsonValue(1));
        // A different quote on the same car is refused once one is chosen.
        QJsonObject other = choice;
        other.insert(u"quoteId"_s, quotes.at(0).toObject().value(u"quoteId"_s));
        QCOMPARE(client.post(u"choiceQuote"_s, other).value(u"info"_s).toString(), u"已选择过报价"_s);
    }

    // Quotes exist only on a member's own published car: no id makes the stand-in invent
    // them, and nobody but the car's owner sees or chooses them.
    void quotesOnlyForTheMembersOwnCar_data()
    {
        QTest::addColumn<QString>("carId");
        QTest::addColumn<QString>("mobileNo");
        QTest::newRow("an id that is no car") << u"88888"_s << member;
        QTest::newRow("an empty id") << QString() << member;
        QTest::newRow("another member's car") << u"9001"_s << u"13900000000"_s;
        QTest::newRow("no member") << u"9001"_s << QString();
    }

    void quotesOnlyForTheMembersOwnCar()
    {
        QFETCH(QString, carId);
        QFETCH(QString, mobileNo);
        DemoRecords &records = standin->state().records();
        records.add(OrderKinds::publishedCar, {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}, {u"price"_s, 8.0}});
        // Counting quote records before the refused request shows it made none.
        const qsizetype quotesBefore = records.rows(OrderKinds::carQuote).size();
        const QJsonObject reply = client.post(
            u"quoteList"_s, {{u"id"_s, carId}, {u"mobileNo"_s, mobileNo}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}});
        QCOMPARE(status(reply), u"1"_s);
        // The refused request left no quote records behind.
        QCOMPARE(records.rows(OrderKinds::carQuote).size(), quotesBefore);

        // The owner's quotes exist now, and still only the owner chooses one.
        const QJsonArray quotes = client.list(u"quoteList"_s, {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}});
        QCOMPARE(quotes.size(), 3);
        const QJsonObject choice{{u"quoteId"_s, quotes.first().toObject().value(u"quoteId"_s)},
                                 {u"carOrderId"_s, u"9001"_s},
                                 {u"mobileNo"_s, u"13900000000"_s}};
        // Another member's choice is refused as if the quote did not exist.
        QCOMPARE(client.post(u"choiceQuote"_s, choice).value(u"info"_s).toString(), u"报价不存在"_s);
        // The first quote is still unchosen after the refused choice.
        QVERIFY(client.list(u"quoteList"_s, {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}})
                    .first()
                    .toObject()
                    .value(u"state"_s)
                != QJsonValue(1));
    }

    // Dealers quoting on the member's own used car buy it: their words are a buyer's.
    void dealersQuotingOnAUsedCarSpeakAsBuyers()
    {
        standin->state().records().add(OrderKinds::publishedCar,
                                       {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}, {u"price"_s, 8.0}});
        // Quotes dealers make to buy the member's used car, read next to quotes dealers make to
        // sell a new car.
        const QJsonArray buying = client.list(u"quoteList"_s, {{u"id"_s, u"9001"_s}, {u"mobileNo"_s, member}});
        const QJsonObject quoted = firstRow(u"newCarBuyOrderList"_s, 20, false);
        QVERIFY(!quoted.isEmpty());
        const QJsonArray selling =
            client.list(u"newCarOrderQuoteList"_s, {{u"id"_s, quoted.value(u"id"_s)}, {u"mobileNo"_s, member}});
        QVERIFY(!buying.isEmpty());
        QVERIFY(!selling.isEmpty());
        QSet<QString> sellersWords;
        for (const QJsonValue &quote : selling)
            sellersWords.insert(quote.toObject().value(u"memo"_s).toString());
        for (const QJsonValue &quote : buying) {
            const QString memo = quote.toObject().value(u"memo"_s).toString();
            QVERIFY(!memo.isEmpty());
            // A buyer's memo must be none of the sellers' memos and must not contain the checked
            // phrase.
            QVERIFY2(!sellersWords.contains(memo) && !memo.contains(u"提车"_s), qPrintable(memo));
        }
    }

    void appraisals_data()
    {
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("info"); // empty: accepted
        // The accepted baseline: wash order W1, type 0, good state 1, of the member; each other
        // row changes one key of it.
        const QJsonObject good{{u"id"_s, u"W1"_s}, {u"orderType"_s, 0}, {u"goodState"_s, 1}, {u"mobileNo"_s, member}};
        // Copies the baseline and replaces one key, leaving the baseline itself unchanged for the
        // next row.
        const auto with = [&good](const QString &key, const QJsonValue &value) {
            QJsonObject params = good;
            params.insert(key, value);
            return params;
        };
        QTest::newRow("good wash") << good << QString();
        // orderType 1 picks the spray order, which also has id W1.
        QJsonObject spray = with(u"orderType"_s, 1);
        spray.insert(u"goodState"_s, 0);
        QTest::newRow("normal spray") << spray << QString();
        // W2 is a wash order of type 1, not completed, so it cannot be appraised.
        QTest::newRow("not completed yet") << with(u"id"_s, u"W2"_s) << u"该订单不能评价"_s;
        QTest::newRow("someone else's") << with(u"mobileNo"_s, u"13900000000"_s) << u"订单不存在"_s;
        QTest::newRow("unknown order") << with(u"id"_s, u"W404"_s) << u"订单不存在"_s;
        // A fractional order type and a good state of 2 are both refused with the parameter error
        // text.
        QTest::newRow("a fraction of a type") << with(u"orderType"_s, 0.5) << u"参数错误"_s;
        QTest::newRow("a good state of 2") << with(u"goodState"_s, 2) << u"参数错误"_s;
    }

    void appraisals()
    {
        QFETCH(QJsonObject, params);
        QFETCH(QString, info);
        DemoRecords &records = standin->state().records();
        // W1 exists as both a wash and a spray order, so orderType alone picks which one is
        // appraised; type 3 is the one the accepted rows appraise.
        records.add(OrderKinds::washOrder, {{u"id"_s, u"W1"_s}, {u"mobileNo"_s, member}, {u"washOrderType"_s, 3}});
        records.add(OrderKinds::washOrder, {{u"id"_s, u"W2"_s}, {u"mobileNo"_s, member}, {u"washOrderType"_s, 1}});
        records.add(OrderKinds::sprayOrder, {{u"id"_s, u"W1"_s}, {u"mobileNo"_s, member}, {u"sprayOrderType"_s, 3}});
        const QJsonObject reply = client.post(u"appraiseOrder"_s, params);
        // Refused rows stop after the info check and change nothing further.
        if (!info.isEmpty()) {
            QCOMPARE(reply.value(u"info"_s).toString(), info);
            return;
        }
        QCOMPARE(status(reply), u"0"_s);
        const bool wash = params.value(u"orderType"_s).toInt() == 0;
        // find is dereferenced straight away, so the appraised order must still be present.
        const QJsonObject order = *records.find(wash ? OrderKinds::washOrder : OrderKinds::sprayOrder, u"W1"_s);
        // An accepted appraisal moves the order's type from 3 to 4 and stores the good state sent.
        QCOMPARE(order.value(wash ? u"washOrderType"_s : u"sprayOrderType"_s), QJsonValue(4));
        QCOMPARE(order.value(u"goodState"_s), params.value(u"goodState"_s));
        // Once at type 4 the order cannot be appraised again.
        QCOMPARE(client.post(u"appraiseOrder"_s, params).value(u"info"_s).toString(), u"该订单不能评价"_s);
    }
};

VELMORA_TEST_MAIN(OrderListEndpointsTest)
#include "tst_order_list_endpoints.moc"
