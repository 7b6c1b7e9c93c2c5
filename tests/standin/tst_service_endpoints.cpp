#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/payservice/PayServices.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

using ServiceLines = QList<QPair<QString, int>>; // service key, count

// The stand-in's car services: partner stores, wash services, body-repair prices, the two
// orders it prices itself, paying them, and the service-order lists.
class ServiceEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // Declared before client so it is constructed first; client{standin} is initialized from it.
    StandinFixture standin;
    StandinClient client{standin};
    const QString demoUser = u"13800138000"_s; // 520 coins
    const QString newUser = u"13912345678"_s;  // the welcome 100 coins
    // Full paths, unlike the bare endpoint names posted elsewhere; both go through client.post.
    const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
    // Notices go to this path as form bodies through postForm, and the answer checked is the raw
    // body "SUCCESS".
    const QString weChatNoticePath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;

    // Every service line has a count of 1, and all orders go to store 101; goldNum is the number
    // of coins the order asks to use.
    static QJsonObject washOrder(const QString &mobileNo, const QStringList &services, int coins)
    {
        QJsonArray beans;
        for (const QString &service : services)
            beans.append(QJsonObject{{u"washOrderContentNum"_s, 1}, {u"washOrderContentId"_s, service}});
        return {{u"carStoreId"_s, u"101"_s},         {u"longitude"_s, u"117.95"_s}, {u"latitude"_s, u"33.91"_s},
                {u"washOrderContentBeans"_s, beans}, {u"mobileNo"_s, mobileNo},     {u"goldNum"_s, coins}};
    }

    QJsonObject sprayOrder(const QString &mobileNo, const ServiceLines &services, int coins)
    {
        QJsonArray lines;
        for (const auto &[service, count] : services) {
            const QJsonObject photo = client.uploadPhoto().value(u"data"_s).toObject();
            lines.append(QJsonObject{{u"serviceNum"_s, count},
                                     {u"thumbImage"_s, photo.value(u"breviaryImagePath"_s)},
                                     {u"image"_s, photo.value(u"imagePath"_s)},
                                     {u"serviceName"_s, service}});
        }
        return {{u"seriesId"_s, u"65"_s},
                {u"mobileNo"_s, mobileNo},
                {u"pw"_s, u""_s},
                {u"longitude"_s, u"117.95"_s},
                {u"latitude"_s, u"33.91"_s},
                {u"spiderContentList"_s, lines},
                {u"carStoreId"_s, u"103"_s},
                {u"series_level_id"_s, 5},
                {u"phoneNo"_s, u"13912345678"_s},
                {u"doorState"_s, 1},
                {u"nightState"_s, 0},
                {u"serviceType"_s, 0},
                {u"name"_s, u"王先生"_s},
                {u"carColor"_s, u""_s},
                {u"mineState"_s, 0},
                {u"goldNum"_s, coins},
                {u"state"_s, 0}};
    }

    // payType is 0 for the wash orders and 1 for the spray orders here; the amount and coins must
    // match the order or the reply carries a refusal and no prepayId.
    QJsonObject prepay(const QString &mobileNo, const QString &orderNo, const QString &payMoney, int payType, int coins)
    {
        return client.post(prepayPath,
                           {{u"mobileNo"_s, mobileNo},
                            {u"orderNo"_s, orderNo},
                            {u"payMoney"_s, payMoney},
                            {u"payType"_s, payType},
                            {u"goldNum"_s, coins}});
    }

    // Reads the balance straight from state; it does not drop while coins are only held, whereas
    // memberInfo's goldNum does.
    qint64 coins(const QString &mobileNo) { return standin->state().members().coins(mobileNo); }

    // A car wash (WS02, 10 coins, 35 yuan due) of the demo member; its order id.
    QString newWashOrder()
    {
        return client.post(u"createWashCarOrder"_s, washOrder(demoUser, {u"WS02"_s}, 10))
            .value(u"data"_s)
            .toObject()
            .value(u"washCarOrderId"_s)
            .toString();
    }

    // Prepays with exactly the order's 35.00 and 10 coins; any other amount or coin count is
    // refused and the prepayId would be empty.
    QString weChatPrepayId(const QString &orderId)
    {
        return prepay(demoUser, orderId, u"35.00"_s, 0, 10)
            .value(u"object"_s)
            .toObject()
            .value(u"prepayId"_s)
            .toString();
    }

    QJsonArray list(const QString &endpoint, const QString &mobileNo)
    {
        return client.post(endpoint, {{u"mobileNo"_s, mobileNo}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}})
            .value(u"data"_s)
            .toArray();
    }

    // Answers an empty object when no row has the id, which the tests use to tell that an order
    // has left a list.
    static QJsonObject rowOf(const QJsonArray &rows, const QString &id)
    {
        for (const QJsonValue &row : rows) {
            if (row.toObject().value(u"id"_s).toString() == id)
                return row.toObject();
        }
        return {};
    }

private slots:
    void init() { standin.reset(); }

    void storeListPages_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("areaId");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows"); // -1: refused
        // Area 11182 holds 22 wash stores: 20 on page 1, 2 on page 2, none on page 3.
        QTest::newRow("wash, first page") << u"washStoreList"_s << u"11182"_s << 1 << 20 << 20;
        QTest::newRow("wash, last page") << u"washStoreList"_s << u"11182"_s << 2 << 20 << 2;
        QTest::newRow("wash, past the end") << u"washStoreList"_s << u"11182"_s << 3 << 20 << 0;
        // Page 0 is refused outright (status "1") rather than answered with no rows.
        QTest::newRow("wash, page 0") << u"washStoreList"_s << u"1"_s << 0 << 20 << -1;
        // areaId "0" and "1" give different row counts from the same city.
        QTest::newRow("wash, towns") << u"washStoreList"_s << u"0"_s << 1 << 20 << 9;
        QTest::newRow("spray, all") << u"sprayStoreList"_s << u"1"_s << 1 << 20 << 11;
        QTest::newRow("spray, towns") << u"sprayStoreList"_s << u"0"_s << 1 << 20 << 3;
        // Eleven spray stores in pages of 4 split 4, 4, 3, so page 3 holds 3.
        QTest::newRow("spray, pages of 4") << u"sprayStoreList"_s << u"1"_s << 3 << 4 << 3;
    }

    void storeListPages()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, areaId);
        QFETCH(int, page);
        QFETCH(int, size);
        QFETCH(int, rows);
        const QJsonObject reply = client.post(endpoint,
                                              {{u"cityId"_s, u"11067"_s},
                                               {u"areaId"_s, areaId},
                                               {u"longitude"_s, u"117.95"_s},
                                               {u"latitude"_s, u"33.91"_s},
                                               {u"pageno"_s, page},
                                               {u"pagesize"_s, size},
                                               {u"condition"_s, 1}});
        // A negative rows value marks a refused request, so only status is checked for it.
        QCOMPARE(reply.value(u"status"_s).toString(), rows < 0 ? u"1"_s : u"0"_s);
        if (rows < 0)
            return;
        const QJsonArray stores = reply.value(u"data"_s).toArray();
        QCOMPARE(stores.size(), rows);
        // Starts at 0 because distances are not negative, so the first store always passes the
        // ordering check.
        double last = 0;
        for (const QJsonValue &value : stores) {
            const QJsonObject store = value.toObject();
            for (const QString &key : {u"id"_s, u"carStoreImage"_s, u"carStoreName"_s, u"carStoreAddress"_s,
                                       u"highPraiseRate"_s, u"distance"_s})
                QVERIFY2(!store.value(key).toString().isEmpty(), qPrintable(key));
            QVERIFY(store.value(u"carStoreAddress"_s).toString().startsWith(u"睢宁县"_s));
            // The store rows show the distance as it comes: with its unit, as the order rows show theirs.
            const QString text = store.value(u"distance"_s).toString();
            QVERIFY2(text.endsWith(u" 公里"_s), qPrintable(text));
            bool isNumber = false;
            // chopped(3) drops the space and the two-character unit, so "2.35 公里" gives 2.35.
            const double distance = text.chopped(3).toDouble(&isNumber);
            QVERIFY(isNumber);
            // With condition 1 the stores must come nearest first.
            QVERIFY(distance >= last); // nearest first
            last = distance;
        }
    }

    void storesByRating()
    {
        // With condition 0 the first row is the one rated 99%, and its image is served.
        const QJsonArray stores = client
                                      .post(u"sprayStoreList"_s,
                                            {{u"cityId"_s, u"11067"_s},
                                             {u"areaId"_s, u"1"_s},
                                             {u"longitude"_s, u"117.95"_s},
                                             {u"latitude"_s, u"33.91"_s},
                                             {u"pageno"_s, 1},
                                             {u"pagesize"_s, 20},
                                             {u"condition"_s, 0}})
                                      .value(u"data"_s)
                                      .toArray();
        QCOMPARE(stores.first().toObject().value(u"highPraiseRate"_s).toString(), u"99%"_s);
        QCOMPARE(client.status(stores.first().toObject().value(u"carStoreImage"_s).toString()), 200);
    }

    // The amount to pay is the stand-in's sum of its own prices less the coins, whatever the app
    // thinks; coins beyond what the services allow, the balance or the price are refused.
    void washOrderAmount_data()
    {
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("amount"); // or the refusal
        QTest::newRow("one service") << QStringList{u"WS01"_s} << 0 << u"25.00"_s;
        // Prices add and the coins come off once: 25.00 for WS01 plus WS02, which is 35.00 due
        // after its 10 coins (so 45.00), gives 70.00, less 10 coins, 60.00.
        QTest::newRow("two services, their largest coins") << QStringList{u"WS01"_s, u"WS02"_s} << 10 << u"60.00"_s;
        // 39.90 with WS01 at 25.00 and 5 coins leaves WS06 at 19.90, so prices keep their fen.
        QTest::newRow("a price with fen") << QStringList{u"WS06"_s, u"WS01"_s} << 5 << u"39.90"_s;
        // WS02 allows at most 10 coins; 11 is refused at creation with the cap in the text.
        QTest::newRow("more coins than allowed") << QStringList{u"WS02"_s} << 11 << u"该订单最多可用10个虚拟币"_s;
        QTest::newRow("coins on a service without") << QStringList{u"WS05"_s} << 1 << u"该订单最多可用0个虚拟币"_s;
        QTest::newRow("unknown service") << QStringList{u"WS99"_s} << 0 << u"洗车服务不存在"_s;
        QTest::newRow("no service") << QStringList{} << 0 << u"参数错误"_s;
    }

    void washOrderAmount()
    {
        QFETCH(QStringList, services);
        QFETCH(int, coins);
        QFETCH(QString, amount);
        const QJsonObject reply = client.post(u"createWashCarOrder"_s, washOrder(demoUser, services, coins));
        // Refusal texts contain no '.', and every amount does, which is how a row chooses its
        // branch.
        if (!amount.contains(u'.')) {
            QCOMPARE(reply.value(u"info"_s).toString(), amount);
            return;
        }
        const QString orderId = reply.value(u"data"_s).toObject().value(u"washCarOrderId"_s).toString();
        QVERIFY(!orderId.isEmpty());
        // The app's own figure of the amount, one yuan off, is refused; the stand-in's is taken.
        const QString tampered = QString::number(amount.toDouble() - 1, 'f', 2);
        QCOMPARE(prepay(demoUser, orderId, tampered, 0, coins).value(u"info"_s).toString(), u"支付金额不符"_s);
        // The right amount with one coin more than the order was made with is refused with its own
        // text, so coins must match the order too.
        QCOMPARE(prepay(demoUser, orderId, amount, 0, coins + 1).value(u"info"_s).toString(), u"订单信息不符"_s);
        QCOMPARE(prepay(demoUser, orderId, amount, 0, coins).value(u"status"_s).toString(), u"0"_s);
    }

    // Coins leave the balance when the order is paid (WeChat's notice, not the prepay order), once,
    // with a record; an order the coins pay in full is paid at once.
    void paidOrdersSpendCoins()
    {
        // The demo member starts with 520 coins; creating the order spends none of them.
        const QString orderId = client.post(u"createWashCarOrder"_s, washOrder(demoUser, {u"WS02"_s}, 10))
                                    .value(u"data"_s)
                                    .toObject()
                                    .value(u"washCarOrderId"_s)
                                    .toString();
        QCOMPARE(coins(demoUser), 520);
        // washOrderType -1 marks an unpaid order, and it reads 0 once the order is paid.
        QCOMPARE(rowOf(list(u"washOrderList"_s, demoUser), orderId).value(u"washOrderType"_s), QJsonValue(-1));
        const QString prepayId =
            prepay(demoUser, orderId, u"35.00"_s, 0, 10).value(u"object"_s).toObject().value(u"prepayId"_s).toString();
        QVERIFY(!prepayId.isEmpty());
        // Prepaying still spends nothing; only the notice below does.
        QCOMPARE(coins(demoUser), 520);
        QCOMPARE(rowOf(list(u"washOrderList"_s, demoUser), orderId).value(u"washOrderType"_s), QJsonValue(-1));
        const QByteArray notice = PaymentTestSettings::signedWeChatNotice(
            {{u"return_code"_s, u"SUCCESS"_s}, {u"result_code"_s, u"SUCCESS"_s}, {u"prepay_id"_s, prepayId}});
        QCOMPARE(client.postForm(weChatNoticePath, notice), "SUCCESS"_ba);
        // WeChat's repeat is answered as the first was, and spends nothing more.
        QCOMPARE(client.postForm(weChatNoticePath, notice), "SUCCESS"_ba);
        // 520 less 10 coins once, although two notices arrived.
        QCOMPARE(coins(demoUser), 510);
        QCOMPARE(rowOf(list(u"washOrderList"_s, demoUser), orderId).value(u"washOrderType"_s), QJsonValue(0));
        // A paid order is refused a second prepay.
        QCOMPARE(prepay(demoUser, orderId, u"35.00"_s, 0, 10).value(u"info"_s).toString(), u"订单无需支付"_s);
        // The first log record is the 10-coin spend just made.
        const QJsonObject record =
            client.post(u"goldConsumptionLog"_s, {{u"mobileNo"_s, demoUser}, {u"pageno"_s, 1}, {u"pageSize"_s, 20}})
                .value(u"data"_s)
                .toArray()
                .first()
                .toObject();
        QCOMPARE(record.value(u"consumptionMoney"_s), QJsonValue(10));
        QCOMPARE(record.value(u"consumptionName"_s).toString(), u"洗车订单抵扣"_s);

        // WS07 with 10 coins leaves nothing to pay, so the coins leave at creation (510 to 500)
        // and the order reads paid at once.
        const QString free = client.post(u"createWashCarOrder"_s, washOrder(demoUser, {u"WS07"_s}, 10))
                                 .value(u"data"_s)
                                 .toObject()
                                 .value(u"washCarOrderId"_s)
                                 .toString();
        QCOMPARE(coins(demoUser), 500);
        QCOMPARE(rowOf(list(u"washOrderList"_s, demoUser), free).value(u"washOrderType"_s), QJsonValue(0));
        // Prepaying that order, even for 0.00, is refused as needing no payment.
        QCOMPARE(prepay(demoUser, free, u"0.00"_s, 0, 10).value(u"info"_s).toString(), u"订单无需支付"_s);
    }

    // Coins promised to an unpaid order cannot pay another, and memberInfo offers only what is
    // left. Once the hold lapses the shop closes the order: its coins can be spent again, and
    // nothing pays it any more.
    void unpaidOrdersHoldTheirCoinsForAWhile()
    {
        qint64 now = 1000000;
        CoinHolds::setClock([&now] { return now; });
        // The guard puts back the default clock even when a QCOMPARE returns early, so later tests
        // keep the real clock.
        const auto restoreClock = qScopeGuard([] { CoinHolds::setClock({}); });
        const auto spendable = [this] {
            return client.post(u"memberInfo"_s, {{u"mobileNo"_s, newUser}})
                .value(u"data"_s)
                .toObject()
                .value(u"goldNum"_s);
        };
        // newUser's 100 welcome coins less 85 leaves 15.
        QVERIFY(standin->state().members().spendCoins(newUser, 85)); // 15 left
        const QJsonObject made = client.post(u"createWashCarOrder"_s, washOrder(newUser, {u"WS02"_s}, 10));
        const QString orderId = made.value(u"data"_s).toObject().value(u"washCarOrderId"_s).toString();
        QVERIFY(!orderId.isEmpty());
        // The order made answers what it asks.
        QCOMPARE(made.value(u"data"_s).toObject().value(u"payMoney"_s), QJsonValue(u"35.00"_s));
        QCOMPARE(made.value(u"data"_s).toObject().value(u"goldNum"_s), QJsonValue(10));
        // 15 less the 10 held by the unpaid order gives 5 spendable, while the balance itself
        // stays 15.
        QCOMPARE(spendable(), QJsonValue(5));
        // A second WS02 needing 10 is refused, while WS01 with 5 fits exactly and leaves 0
        // spendable.
        QCOMPARE(client.post(u"createWashCarOrder"_s, washOrder(newUser, {u"WS02"_s}, 10)).value(u"info"_s).toString(),
                 u"虚拟币余额不足"_s);
        QCOMPARE(client.post(u"createWashCarOrder"_s, washOrder(newUser, {u"WS01"_s}, 5)).value(u"status"_s).toString(),
                 u"0"_s);
        QCOMPARE(spendable(), QJsonValue(0));

        // One tick short of holdTime the holds still stand; at exactly holdTime they lapse, so a
        // hold ends when its elapsed time reaches holdTime.
        now += CoinHolds::holdTime().count() - 1;
        QCOMPARE(spendable(), QJsonValue(0));
        now += 1;
        // Reading the list judges both holds, made at the same moment: the order leaves the list
        // and all 15 coins are spendable again.
        QVERIFY(rowOf(list(u"washOrderList"_s, newUser), orderId).isEmpty());
        QCOMPARE(spendable(), QJsonValue(15));
        // Prepaying the closed order is refused and spends nothing: the balance stays 15.
        QCOMPARE(prepay(newUser, orderId, u"35.00"_s, 0, 10).value(u"info"_s).toString(), u"订单已关闭"_s);
        QCOMPARE(coins(newUser), 15);
        QCOMPARE(
            client.post(u"createWashCarOrder"_s, washOrder(newUser, {u"WS02"_s}, 10)).value(u"status"_s).toString(),
            u"0"_s);
    }

    // A lapsed hold is judged whenever the order is asked about, not only when the member's lists
    // or coins are read: its prepay order and a payment of its prepay id are refused as closed,
    // and a payment that still comes for it is kept to return; its coins are free, and none is spent.
    void aLapsedHoldIsJudgedWhenTheOrderIsAskedAbout_data()
    {
        QTest::addColumn<QString>("askedBy");
        QTest::newRow("prepay order") << u"prepay"_s;
        QTest::newRow("payment of its prepay id") << u"pay"_s;
        QTest::newRow("payment notice") << u"notice"_s;
    }

    void aLapsedHoldIsJudgedWhenTheOrderIsAskedAbout()
    {
        QFETCH(QString, askedBy);
        // Same clock setup as above; no list is read before the branch, so the branch's own
        // request is the first to find the lapsed hold.
        qint64 now = 1000000;
        CoinHolds::setClock([&now] { return now; });
        const auto restoreClock = qScopeGuard([] { CoinHolds::setClock({}); });
        const QString orderId = client.post(u"createWashCarOrder"_s, washOrder(newUser, {u"WS02"_s}, 10))
                                    .value(u"data"_s)
                                    .toObject()
                                    .value(u"washCarOrderId"_s)
                                    .toString();
        QVERIFY(!orderId.isEmpty());
        const QString prepayId =
            prepay(newUser, orderId, u"35.00"_s, 0, 10).value(u"object"_s).toObject().value(u"prepayId"_s).toString();
        QVERIFY(!prepayId.isEmpty());
        // Exactly holdTime later, so the hold has lapsed.
        now += CoinHolds::holdTime().count();

        if (askedBy == u"prepay"_s) {
            QCOMPARE(prepay(newUser, orderId, u"35.00"_s, 0, 10).value(u"info"_s).toString(), u"订单已关闭"_s);
        } else if (askedBy == u"pay"_s) {
            // The business closed it when asked where it stands; the services then refuse it too.
            QCOMPARE(client.post(u"orderPayState"_s, {{u"mobileNo"_s, newUser}, {u"orderNo"_s, orderId}})
                         .value(u"data"_s)
                         .toObject()
                         .value(u"payState"_s)
                         .toInt(),
                     2);
            // The pay service refuses the prepayId because the business has closed its order.
            const QJsonObject paid = client.post(
                u"/payservice/pay"_s,
                {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}, {u"payId"_s, u"c6a1d0e2-closed"_s}});
            QCOMPARE(paid.value(u"info"_s).toString(), u"订单已关闭"_s);
        } else {
            const QByteArray notice = PaymentTestSettings::signedWeChatNotice({{u"return_code"_s, u"SUCCESS"_s},
                                                                               {u"result_code"_s, u"SUCCESS"_s},
                                                                               {u"prepay_id"_s, prepayId},
                                                                               {u"transaction_id"_s, u"4200000001"_s},
                                                                               {u"total_fee"_s, u"3500"_s}});
            // The notice is still answered SUCCESS, and the payment is kept to return: one entry
            // for this order of 3500 fen, the 35.00 due.
            QCOMPARE(client.postForm(weChatNoticePath, notice), "SUCCESS"_ba);
            const QList<QJsonObject> toReturn = PaidTrades::paymentsToReturn(standin->state());
            QCOMPARE(toReturn.size(), 1);
            QCOMPARE(toReturn.constFirst().value(u"orderNo"_s).toString(), orderId);
            QCOMPARE(toReturn.constFirst().value(u"amountFen"_s).toInteger(), 3500);
        }
        // Whichever request found the lapse, the order ends closed and unpaid with newUser's 100
        // coins untouched and none held.
        QVERIFY(PaidTrades::isClosed(standin->state(), orderId));
        QVERIFY(!standin->state().payableOrders().isPaid(orderId));
        QCOMPARE(coins(newUser), 100);
        QCOMPARE(standin->state().members().heldCoins(newUser), 0);
    }

    // A payment the services took just before the coin hold lapses: the hold never closes the
    // order under it, whether its notice came in time or was never acknowledged (the business asks
    // the services first), and its coins are spent once.
    void aHoldNeverClosesAnOrderWhoseMoneyTheServicesHold_data()
    {
        QTest::addColumn<bool>("noticeHeard");
        QTest::newRow("notice acknowledged") << true;
        QTest::newRow("notice never acknowledged") << false;
    }

    void aHoldNeverClosesAnOrderWhoseMoneyTheServicesHold()
    {
        QFETCH(bool, noticeHeard);
        qint64 now = 1000000;
        CoinHolds::setClock([&now] { return now; });
        const auto restoreClock = qScopeGuard([] { CoinHolds::setClock({}); });
        // The notice path now answers FAIL, so WeChat's notice is never acknowledged.
        if (!noticeHeard)
            standin->setReply(weChatNoticePath, StandinReply::raw("FAIL", "text/plain"));
        const QString orderId = newWashOrder();
        const QString prepayId = weChatPrepayId(orderId);
        QVERIFY(!prepayId.isEmpty());
        // The payment is made 60000 ticks before the hold would lapse.
        now += CoinHolds::holdTime().count() - 60000;
        const QJsonObject paid =
            client.post(u"/payservice/pay"_s,
                        {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}, {u"payId"_s, u"5f0c2b8e-hold"_s}});
        const QString tradeNo = paid.value(u"data"_s).toObject().value(u"tradeNo"_s).toString();
        QVERIFY(!tradeNo.isEmpty());
        // The notice was answered, one way or the other.
        const auto answered = [&] {
            const ServiceNotice notice = *standin->state().payServices().notice(tradeNo);
            return noticeHeard ? notice.state == ServiceNotice::State::Acknowledged : notice.attempts > 0;
        };
        // Polls while the event loop runs, since the notice is delivered after the pay call
        // returns.
        QTRY_VERIFY(answered());
        // Moves past the lapse by another 60000 ticks.
        now += 2 * 60000;
        // The member's lists are read meanwhile, which judges every hold of the member.
        QVERIFY(!rowOf(list(u"washOrderList"_s, demoUser), orderId).isEmpty());
        DemoState &state = standin->state();
        // The order is paid, not closed, its trade recorded under the pay service's tradeNo, 520
        // less 10 coins spent once, none held, and nothing to return.
        QVERIFY(state.payableOrders().isPaid(orderId));
        QVERIFY(!PaidTrades::isClosed(state, orderId));
        QCOMPARE(PaidTrades::paidTrade(state, orderId)->value(u"tradeNo"_s).toString(), tradeNo);
        QCOMPARE(coins(demoUser), 510);
        QCOMPARE(state.members().heldCoins(demoUser), 0);
        QVERIFY(PaidTrades::paymentsToReturn(state).isEmpty());
    }

    // The services took the money and their notice has not come: the member's list asks them
    // first and shows the order paid, its coins spent once.
    void anOrderTheServicesPaidIsListedPaidBeforeItsNotice()
    {
        // With notices refused, the pay service takes the money but the business is never told, so
        // the order is not yet paid in state.
        standin->setReply(weChatNoticePath, StandinReply::raw("FAIL", "text/plain"));
        const QString orderId = newWashOrder();
        const QString prepayId = weChatPrepayId(orderId);
        const QJsonObject paid =
            client.post(u"/payservice/pay"_s,
                        {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}, {u"payId"_s, u"9d3e7a41-listed"_s}});
        QCOMPARE(paid.value(u"status"_s).toString(), u"0"_s);
        QVERIFY(!standin->state().payableOrders().isPaid(orderId));

        // The list is read twice; both show the order paid (0), and the coins are spent only once:
        // 520 to 510, none left held.
        QCOMPARE(rowOf(list(u"washOrderList"_s, demoUser), orderId).value(u"washOrderType"_s), QJsonValue(0));
        QCOMPARE(rowOf(list(u"washOrderList"_s, demoUser), orderId).value(u"washOrderType"_s), QJsonValue(0));
        QCOMPARE(coins(demoUser), 510);
        QCOMPARE(standin->state().members().heldCoins(demoUser), 0);
        QVERIFY(PaidTrades::paymentsToReturn(standin->state()).isEmpty());
    }

    void sprayPricesPerSeries_data()
    {
        QTest::addColumn<QString>("seriesId");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("frontGuardPaint");
        QTest::addColumn<int>("coins");
        // Levels map to the front-guard paint price and coin cap: level 1 gives 400 and 20, level
        // 2 gives 480 and 30, level 3 gives 640 and 50.
        QTest::newRow("朗逸, level 1 in the car data") << u"65"_s << 1 << 400 << 20;
        QTest::newRow("宝马3系, level 3") << u"12"_s << 3 << 640 << 50;
        QTest::newRow("奥迪A3, by its guide price") << u"1"_s << 2 << 480 << 30;
        QTest::newRow("飞度, by its guide price") << u"24"_s << 1 << 400 << 20;
    }

    void sprayPricesPerSeries()
    {
        QFETCH(QString, seriesId);
        QFETCH(int, level);
        QFETCH(int, frontGuardPaint);
        QFETCH(int, coins);
        const QJsonObject data =
            client.post(u"sparyContent"_s, {{u"seriesId"_s, seriesId}}).value(u"data"_s).toObject();
        QCOMPARE(data.value(u"series_level_id"_s), QJsonValue(level));
        QCOMPARE(data.value(u"goldNum"_s), QJsonValue(coins));
        QCOMPARE(data.value(u"front_guard_paint"_s), QJsonValue(frontGuardPaint));
        // Paint-only parts have only a "_paint" price; every other part has both "_paint" and
        // "_both".
        const QStringList paintOnly{u"left_rear"_s, u"right_rear"_s, u"handle"_s, u"body"_s};
        const QStringList parts{u"front_guard"_s,
                                u"right_front_guard"_s,
                                u"left_front_guard"_s,
                                u"back_guard"_s,
                                u"right_back_guard"_s,
                                u"left_back_guard"_s,
                                u"roof"_s,
                                u"trunk_cover"_s,
                                u"engine_cover"_s,
                                u"left_front_door"_s,
                                u"left_back_door"_s,
                                u"left_front_wing"_s,
                                u"left_boder"_s,
                                u"left_back_wing"_s,
                                u"right_back_door"_s,
                                u"right_front_door"_s,
                                u"right_back_wing"_s,
                                u"right_boder"_s,
                                u"right_front_wing"_s};
        for (const QString &part : parts + paintOnly) {
            QVERIFY2(data.value(part + u"_paint"_s).toInt() > 0, qPrintable(part));
            QCOMPARE(data.contains(part + u"_both"_s), !paintOnly.contains(part));
        }
        // An unknown series is refused with status "1".
        QCOMPARE(client.post(u"sparyContent"_s, {{u"seriesId"_s, u"99999"_s}}).value(u"status"_s).toString(), u"1"_s);
    }

    void sprayOrderAmount_data()
    {
        QTest::addColumn<ServiceLines>("services");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("amount"); // or the refusal
        // sprayOrder always uses series 65, which caps coins at 20, so 21 coins is refused.
        QTest::newRow("repair and paint, three handles, coins")
            << ServiceLines{{u"front_guard_both"_s, 1}, {u"handle_paint"_s, 3}} << 20 << u"870.00"_s;
        // Two mirror paints come to 300.00, 150.00 each.
        QTest::newRow("two mirrors") << ServiceLines{{u"left_rear_paint"_s, 1}, {u"right_rear_paint"_s, 1}} << 0
                                     << u"300.00"_s;
        // Counts above a part's limit, five handles or two roofs, are refused as bad parameters.
        QTest::newRow("five handles") << ServiceLines{{u"handle_paint"_s, 5}} << 0 << u"参数错误"_s;
        QTest::newRow("two roofs") << ServiceLines{{u"roof_paint"_s, 2}} << 0 << u"参数错误"_s;
        // Mirrors have no "_both" service, so their repair is refused as unknown.
        QTest::newRow("repair of a mirror") << ServiceLines{{u"left_rear_both"_s, 1}} << 0 << u"服务项目不存在"_s;
        QTest::newRow("more coins than the series allows")
            << ServiceLines{{u"roof_paint"_s, 1}} << 21 << u"该订单最多可用20个虚拟币"_s;
    }

    void sprayOrderAmount()
    {
        QFETCH(ServiceLines, services);
        QFETCH(int, coins);
        QFETCH(QString, amount);
        const QJsonObject reply = client.post(u"createSprayOrder"_s, sprayOrder(demoUser, services, coins));
        if (!amount.contains(u'.')) {
            QCOMPARE(reply.value(u"info"_s).toString(), amount);
            return;
        }
        const QString orderId = reply.value(u"data"_s).toObject().value(u"orderId"_s).toString();
        // Spray orders prepay with payType 1 and the amount the row expects.
        QCOMPARE(prepay(demoUser, orderId, amount, 1, coins).value(u"status"_s).toString(), u"0"_s);
        const QJsonObject row = rowOf(list(u"sprayOrderList"_s, demoUser), orderId);
        QCOMPARE(row.value(u"sprayOrderContentList"_s).toArray().size(), services.size());
        const QString name = row.value(u"sprayOrderContentList"_s)
                                 .toArray()
                                 .first()
                                 .toObject()
                                 .value(u"sprayOrderContentName"_s)
                                 .toString();
        // Each content name is the part and its service type separated by one space, as in "前保险杠
        // 修复+喷漆".
        QCOMPARE(name.split(u' ').size(), 2); // part and service type
    }

    void sprayOrderNeedsItsDamagePhotos()
    {
        // Only the full image of the single line is swapped for one never uploaded; its thumbnail
        // stays valid.
        QJsonObject params = sprayOrder(demoUser, {{u"roof_paint"_s, 1}}, 0);
        QJsonArray lines = params.value(u"spiderContentList"_s).toArray();
        QJsonObject line = lines.first().toObject();
        line.insert(u"image"_s, u"/images/upload-999.jpg"_s);
        lines.replace(0, line);
        params.insert(u"spiderContentList"_s, lines);
        QCOMPARE(client.post(u"createSprayOrder"_s, params).value(u"info"_s).toString(), u"请上传受损照片"_s);
    }

    // Open orders carry what their rows show; an appraised one (as appraiseOrder leaves it) is history.
    void orderLists()
    {
        // The demo member's seeded wash orders: two open, one in history.
        const QJsonArray open = list(u"washOrderList"_s, demoUser);
        QCOMPARE(open.size(), 2);
        const QJsonObject served = open.first().toObject();
        QCOMPARE(served.value(u"id"_s).toString(), u"XC20240318002"_s);
        // Type 3 still counts as open; setting it to 4 moves the order to history, so open drops
        // to 1 and history rises to 2.
        QCOMPARE(served.value(u"washOrderType"_s), QJsonValue(3));
        QCOMPARE(served.value(u"washOrderContentNum"_s), QJsonValue(2));
        QCOMPARE(served.value(u"washOrderMoney"_s).toString(), u"64.90"_s);
        QCOMPARE(served.value(u"carStoreName"_s).toString(), u"靓车汇汽车美容养护"_s);
        // A bare number: the order row adds " 公里" itself.
        bool isNumber = false;
        served.value(u"distance"_s).toString().toDouble(&isNumber);
        QVERIFY(isNumber);
        QCOMPARE(list(u"historyWashOrderList"_s, demoUser).size(), 1);

        standin->state().records().update(u"washOrder"_s, u"XC20240318002"_s,
                                          [](QJsonObject &row) { row.insert(u"washOrderType"_s, 4); });
        QCOMPARE(list(u"washOrderList"_s, demoUser).size(), 1);
        QCOMPARE(list(u"historyWashOrderList"_s, demoUser).size(), 2);

        const QJsonArray spray = list(u"sprayOrderList"_s, demoUser);
        QCOMPARE(spray.size(), 2);
        const QJsonObject item =
            spray.first().toObject().value(u"sprayOrderContentList"_s).toArray().first().toObject();
        QCOMPARE(item.value(u"sprayOrderContentName"_s).toString(), u"前保险杠 修复+喷漆"_s);
        // The damage photo of the spray order's first line is served with 200.
        QCOMPARE(client.status(item.value(u"image"_s).toString()), 200);
        QCOMPARE(list(u"historySprayOrderList"_s, demoUser).size(), 1);
        // newUser has no seeded orders.
        QVERIFY(list(u"washOrderList"_s, newUser).isEmpty());
    }
};

VELMORA_TEST_MAIN(ServiceEndpointsTest)
#include "tst_service_endpoints.moc"
