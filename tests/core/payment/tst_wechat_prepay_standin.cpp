#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/PayableOrders.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

// The stand-in's WeChat prepay order: priced from the stand-in's own order, never from the request.
class WeChatPrepayStandinTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;

    // Makes the request synchronous. The helper is parented to a local QObject, so it is deleted
    // when post returns. A transport failure becomes {transport: true}, which has no status, so
    // the status checks fail instead of the wait. If qWaitFor gives up first, an empty object is
    // returned.
    QJsonObject post(const QJsonObject &params)
    {
        QObject owner;
        auto *helper = new RJBaseHttpRequestHelper(&owner);
        std::optional<QJsonObject> reply;
        helper->post(
            ServerAddress::weChatPrepayOrder(), params, [&reply](const QJsonObject &r) { reply = r; },
            [&reply](const HttpError &) {
                reply = QJsonObject{{u"transport"_s, true}};
            });
        if (!QTest::qWaitFor([&reply] { return reply.has_value(); }))
            return {};
        return *reply;
    }

    // The defaults describe a request that agrees with WO1 in everything but the amount: pay type
    // 0, 5 coins and the owner's mobile number. The values are QJsonValue so a row can send the
    // wrong JSON type, such as a number where text is expected.
    static QJsonObject params(const QString &orderNo, const QJsonValue &payMoney, const QJsonValue &payType = 0,
                              const QJsonValue &goldNum = 5, const QString &mobileNo = u"13800138000"_s)
    {
        return {{u"mobileNo"_s, mobileNo},
                {u"orderNo"_s, orderNo},
                {u"payMoney"_s, payMoney},
                {u"payType"_s, payType},
                {u"goldNum"_s, goldNum}};
    }

private slots:
    void init()
    {
        // Resetting before seeding means every case starts from the same two orders, whatever
        // earlier cases posted.
        standin.reset();
        PayableOrders &orders = PayableOrders::of(standin.server());
        // The rows below pay WO1's 2500 as "25.00" or "25", with pay type 0 and 5 coins.
        orders.add({u"WO1"_s, u"13800138000"_s, 0, 2500, 5});
        orders.add({u"PAID"_s, u"13800138000"_s, 0, 0, 0});
    }

    void prepayOrderForWhatIsDue_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QString>("body");
        QTest::newRow("two decimals") << params(u"WO1"_s, u"25.00"_s) << u"洗车"_s;
        QTest::newRow("whole number") << params(u"WO1"_s, u"25"_s) << u"洗车"_s;
        QTest::newRow("demo order") << params(u"DP20150312001"_s, u"3000"_s, 2, 0) << u"买车订金"_s;
    }

    void prepayOrderForWhatIsDue()
    {
        QFETCH(QJsonObject, request);
        QFETCH(QString, body);
        const QJsonObject reply = post(request);
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        // The payload comes under "object", never under "data".
        QVERIFY(!reply.contains(u"data"_s));
        const QJsonObject object = reply.value(u"object"_s).toObject();
        QVERIFY(object.value(u"prepayId"_s).toString().startsWith(u"wx"_s));
        // The nonce and the sign are both 32 characters.
        QCOMPARE(object.value(u"nonceStr"_s).toString().size(), 32);
        QVERIFY(object.value(u"timeStamp"_s).toString().toLongLong() > 0);
        QCOMPARE(object.value(u"sign"_s).toString().size(), 32);
        // What the order pays for, which WeChat's sheet shows.
        QCOMPARE(object.value(u"body"_s).toString(), body);
    }

    void whatDisagreesWithTheOrderIsRefused_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QString>("info");
        QTest::newRow("unknown order") << params(u"WO404"_s, u"25.00"_s) << u"订单不存在"_s;
        QTest::newRow("less than due") << params(u"WO1"_s, u"0.01"_s) << u"支付金额不符"_s;
        QTest::newRow("more than due") << params(u"WO1"_s, u"250.00"_s) << u"支付金额不符"_s;
        // Three decimals cannot be paid exactly, so the request is refused as a mismatch rather
        // than as a parameter error.
        QTest::newRow("not an amount") << params(u"WO1"_s, u"25.001"_s) << u"支付金额不符"_s;
        // The amount must be text: the number 25 is a parameter error even though its value
        // matches.
        QTest::newRow("amount as a number") << params(u"WO1"_s, 25) << u"参数错误"_s;
        QTest::newRow("pay type as text") << params(u"WO1"_s, u"25.00"_s, u"0"_s) << u"参数错误"_s;
        QTest::newRow("a fraction of a pay type") << params(u"WO1"_s, u"25.00"_s, 0.7) << u"参数错误"_s;
        QTest::newRow("a fraction of a coin") << params(u"WO1"_s, u"25.00"_s, 0, 5.4) << u"参数错误"_s;
        // Even on an order with nothing due, 0.4 coins is a parameter error, so type checks come
        // before the nothing-to-pay check.
        QTest::newRow("coins below a whole one") << params(u"PAID"_s, u"0"_s, 0, 0.4) << u"参数错误"_s;
        // Pay type and coins must equal the order's; any other well-formed value is an order
        // mismatch.
        QTest::newRow("other pay type") << params(u"WO1"_s, u"25.00"_s, 2) << u"订单信息不符"_s;
        QTest::newRow("other coins") << params(u"WO1"_s, u"25.00"_s, 0, 0) << u"订单信息不符"_s;
        QTest::newRow("someone else's order")
            << params(u"WO1"_s, u"25.00"_s, 0, 5, u"13900000000"_s) << u"订单不属于该用户"_s;
        // Only when every field agrees does PAID reach the nothing-to-pay refusal.
        QTest::newRow("nothing left to pay") << params(u"PAID"_s, u"0"_s, 0, 0) << u"订单无需支付"_s;
    }

    void whatDisagreesWithTheOrderIsRefused()
    {
        QFETCH(QJsonObject, request);
        QFETCH(QString, info);
        const QJsonObject reply = post(request);
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), info);
        QVERIFY(!reply.contains(u"object"_s));
    }
};

VELMORA_LOGIC_TEST_MAIN(WeChatPrepayStandinTest)
#include "tst_wechat_prepay_standin.moc"
