#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/StateStore.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/NoticeSignatures.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServices.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/standin/PayServiceTestOrders.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString weChatPath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
// Business route that hands out a WeChat prepay id for an order; weChatPrepayId reads the id from
// object.prepayId of its reply.
const QString prepayPath = u"/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s;
// Member owning the demo orders. newUser is not the member of washOrder, so orderPayState for that
// pair answers that the order does not exist.
const QString demoUser = u"13800138000"_s;
const QString newUser = u"13912345678"_s; // the welcome 100 coins
// Demo orders of data/payableOrders.json: a wash of 25.00 with 5 coins, a body repair of 380.
const QString washOrder = u"WO20150312001"_s;
// Used as the other order when a payId already spent on washOrder is offered again; it is asked
// with payType 1 and no coins.
const QString sprayOrder = u"SO20150312001"_s;
const QString weChat = u"wechat"_s;
const QString alipay = u"alipay"_s;
// Reply of an accepted adoptNotice. Status "0" is the success status of every envelope in this
// file, and "1" is a refusal.
const QJsonObject adopted{{u"status"_s, u"0"_s}, {u"info"_s, u"成功"_s}};

// Where an order stood when the phone handed over the notice of a claim never answered.
enum Before { Due, GrantedByRecord, PaidByAnother, PaidByAnotherNotice, PaidByThisTrade, Closed };
// What stands in the way of the services when they are asked.
enum Fault { NoFault, UnknownOrder, NoKeys, NotKept };

// One request on an open connection, read back whole: its status line and body.
std::pair<QByteArray, QJsonObject> askOn(QTcpSocket &socket, const QString &path, const QJsonObject &body)
{
    // Raw HTTP/1.1 written straight to the socket, so a later request can go over the same open
    // connection. aStopUnderWayTakesNoPayment needs this to send a request after a stop has begun.
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    socket.write("POST " + path.toUtf8()
                 + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                   "Content-Length: "
                 + QByteArray::number(json.size()) + "\r\n\r\n" + json);
    // Bytes accumulate across polls because a reply may arrive in pieces.
    QByteArray read;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    // Polls for up to 30 s until the headers and the whole body announced by Content-Length have
    // arrived.
    const bool whole = QTest::qWaitFor(
        [&] {
            read += socket.readAll();
            headEnd = read.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return false;
            // Searched in a lowercased copy, so the header matches in any case. A reply without
            // the header counts as having an empty body.
            const qsizetype at = read.toLower().indexOf("content-length:");
            // The 15 skipped characters are "content-length:". For example, "Content-Length: 42"
            // gives 42, and reading then waits until read.size() >= headEnd + 4 + 42.
            length = at < 0 ? 0 : read.mid(at + 15, read.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            return read.size() >= headEnd + 4 + length;
        },
        30000);
    // On timeout both parts are empty, so the caller's check that the status line starts with
    // "HTTP/1.1 ..." fails.
    if (!whole)
        return {};
    // The status line is everything before the first CRLF. The body is parsed from exactly
    // `length` bytes after the blank line.
    return {read.left(read.indexOf("\r\n")), QJsonDocument::fromJson(read.mid(headEnd + 4, length)).object()};
}

// A fresh UUID on each call, so two payments share a payId only where a test reuses one on
// purpose.
QString newPayId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

using PayServiceTestOrders::keptNotice;

} // namespace

// The payment services' room of the stand-in: a payment is one request and one commit, asked
// again by its payId it takes nothing twice, and its notice goes from their record.
class PayServicesTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    // Posts JSON to the fixture's server and returns the reply object. It is used wherever the
    // HTTP status itself does not matter.
    StandinClient client{standin};

    PayServices &services() { return standin->state().payServices(); }

    // Returns an empty string when the business refuses, because every missing field along the
    // chain reads as empty. Tests use that to prove a paid order gets no new prepay order.
    QString weChatPrepayId(const QString &orderNo, const QString &payMoney, int payType, int coins,
                           const QString &mobileNo = demoUser)
    {
        return client
            .post(prepayPath,
                  {{u"mobileNo"_s, mobileNo},
                   {u"orderNo"_s, orderNo},
                   {u"payMoney"_s, payMoney},
                   {u"payType"_s, payType},
                   {u"goldNum"_s, coins}})
            .value(u"object"_s)
            .toObject()
            .value(u"prepayId"_s)
            .toString();
    }

    // A WeChat payment names the prepay id the business handed out; the payId is what makes asking
    // again idempotent.
    QJsonObject payWeChat(const QString &prepayId, const QString &payId)
    {
        return client.post(u"/payservice/pay"_s,
                           {{u"service"_s, u"wechat"_s}, {u"prepayId"_s, prepayId}, {u"payId"_s, payId}});
    }

    // Alipay's sheet asks this route to judge an order string; it answers the amount and subject
    // without taking anything.
    QJsonObject checkOrder(const QString &orderString)
    {
        return client.post(u"/payservice/checkOrder"_s, {{u"orderString"_s, orderString}});
    }

    // An Alipay payment carries the whole signed order string rather than an id.
    QJsonObject payAlipay(const QString &orderString, const QString &payId)
    {
        return client.post(u"/payservice/pay"_s,
                           {{u"service"_s, u"alipay"_s}, {u"orderString"_s, orderString}, {u"payId"_s, payId}});
    }

    // Empty for any refusal, since refused replies carry no data.tradeNo.
    static QString tradeNoOf(const QJsonObject &reply)
    {
        return reply.value(u"data"_s).toObject().value(u"tradeNo"_s).toString();
    }

    // A car wash of `newUser` holding 10 coins: its order number and what is left to pay.
    std::pair<QString, QString> makeWashOrder()
    {
        // One WS02 wash at store 101 with 10 of newUser's welcome 100 coins held against it. Later
        // checks read 100 coins when the hold is released and 90 when it is spent. payMoney is
        // what remains after the coins.
        const QJsonObject made =
            client.post(u"createWashCarOrder"_s,
                        {{u"carStoreId"_s, u"101"_s},
                         {u"longitude"_s, u"117.95"_s},
                         {u"latitude"_s, u"33.91"_s},
                         {u"washOrderContentBeans"_s,
                          QJsonArray{QJsonObject{{u"washOrderContentNum"_s, 1}, {u"washOrderContentId"_s, u"WS02"_s}}}},
                         {u"mobileNo"_s, newUser},
                         {u"goldNum"_s, 10}});
        // Both fields read as empty strings if creation failed, which callers test with
        // orderNo.isEmpty().
        const QJsonObject data = made.value(u"data"_s).toObject();
        return {data.value(u"washCarOrderId"_s).toString(), data.value(u"payMoney"_s).toString()};
    }

    // Used by postForStatus, because StandinClient gives back only the reply object, not the HTTP
    // status.
    QNetworkAccessManager network;

    // POST of `params` to `path`: the HTTP status and the reply object.
    std::pair<int, QJsonObject> postForStatus(const QString &path, const QJsonObject &params)
    {
        QNetworkRequest request(QUrl(standin->url(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        // The reply is owned here and deleted when the function returns on either path.
        const std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(params).toJson()));
        // Status 0 marks a timeout, which no expected status in these tests equals.
        if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, 30000))
            return {0, {}};
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll()).object()};
    }

    // Hands over a notice the phone kept; the value is sent as given, so malformed notices can be
    // posted too.
    QJsonObject adopt(const QJsonValue &notice)
    {
        return client.post(u"/payservice/adoptNotice"_s, {{u"notice"_s, notice}});
    }

    // The trade an earlier app version claimed for a wash order of `newUser` holding 10 coins.
    QJsonObject claimedTrade(const QString &service, const QString &orderNo, const QString &totalFee,
                             const QString &tradeNo)
    {
        // A WeChat claim names a prepay id newly registered through the business route for newUser
        // with payType 0 and 10 coins. An Alipay claim carries the order number and fee itself, so
        // its fee can differ from what is due.
        if (service == weChat)
            return {{u"service"_s, service},
                    {u"prepayId"_s, weChatPrepayId(orderNo, totalFee, 0, 10, newUser)},
                    {u"tradeNo"_s, tradeNo}};
        return {
            {u"service"_s, service}, {u"outTradeNo"_s, orderNo}, {u"totalFee"_s, totalFee}, {u"tradeNo"_s, tradeNo}};
    }

    // Waits for a console line that contains `text`, half a minute at most.
    bool heard(QSignalSpy &said, const QString &text)
    {
        // Scans every line emitted so far, so a line said before heard was called still counts.
        const auto contains = [&] {
            for (const QList<QVariant> &line : std::as_const(said)) {
                if (line.constFirst().toString().contains(text))
                    return true;
            }
            return false;
        };
        // At most 150 waits of 200 ms, about 30 s. Each wait returns early when a new line is
        // said, and the scan then runs again.
        for (int i = 0; i < 150 && !contains(); ++i)
            said.wait(200);
        // One last scan covers a line that arrived during the final wait.
        return contains();
    }

private slots:
    // Runs before each test. The reset comes first so the keys go to the fresh server.
    void init()
    {
        standin.reset();
        PayServiceTestOrders::giveKeys(standin.server());
    }

    // The fake clocks capture a test's local `now` by reference; clearing them here stops a later
    // test from reading that variable after it is gone. An empty function stands for the default
    // clock.
    void cleanup()
    {
        services().setClock({});
        CoinHolds::setClock({});
        standin->payNotices().setSchedule(PayNoticeSender::defaultSchedule());
    }

    // The sheet's amount and body are the services' own, from the prepay order.
    void thePrepayOrderShowsWhatTheServicesHold()
    {
        // 25.00 with 5 coins is the demo wash order's own price and coins, so the business hands
        // out a prepay id.
        const QString prepayId = weChatPrepayId(washOrder, u"25.00"_s, 0, 5);
        QVERIFY(!prepayId.isEmpty());
        const QJsonObject reply = client.post(u"/payservice/prepayOrder"_s, {{u"prepayId"_s, prepayId}});
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        // The amount and body come from what the services registered, not from anything the
        // request carries.
        QCOMPARE(reply.value(u"data"_s).toObject(), (QJsonObject{{u"amount"_s, u"25.00"_s}, {u"body"_s, u"洗车"_s}}));
        // An id no one handed out gets the unknown-order refusal.
        QCOMPARE(client.post(u"/payservice/prepayOrder"_s, {{u"prepayId"_s, u"wx-none"_s}}).value(u"info"_s).toString(),
                 u"订单不存在"_s);
    }

    // Taken once however often it is asked by its payId, its notice delivered once and never
    // again once acknowledged; another payId for the paid order, or the payId for another order,
    // is refused.
    void aPaymentIsTakenOnceAndNoticedOnce_data()
    {
        QTest::addColumn<QString>("service");
        QTest::newRow("WeChat") << u"wechat"_s;
        QTest::newRow("Alipay") << u"alipay"_s;
    }

    void aPaymentIsTakenOnceAndNoticedOnce()
    {
        QFETCH(QString, service);
        // The spy must exist before the payment, or the acknowledgement line could be said before
        // anyone listens.
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const bool weChat = service == u"wechat"_s;
        const QString noticePath = weChat ? weChatPath : alipayPath;
        // Only WeChat pays against a prepay id; the Alipay rows leave it empty.
        const QString prepayId = weChat ? weChatPrepayId(washOrder, u"25.00"_s, 0, 5) : QString();
        const QString orderString =
            PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, standin->url(alipayPath));
        const auto pay = [&](const QString &payId) {
            return weChat ? payWeChat(prepayId, payId) : payAlipay(orderString, payId);
        };

        // Alipay's sheet shows what the services judged of the order string, and nothing is taken.
        const QJsonObject judged{{u"amount"_s, u"25.00"_s}, {u"subject"_s, u"洗车"_s}};
        // Only Alipay has a checkOrder step.
        if (!weChat)
            QCOMPARE(checkOrder(orderString).value(u"data"_s).toObject(), judged);
        // Checking an order took nothing.
        QVERIFY(services().paymentsOf(washOrder).isEmpty());

        const QString payId = newPayId();
        // The first request with this payId takes the payment and answers the order number, amount
        // and a trade number.
        const QJsonObject first = pay(payId);
        QCOMPARE(first.value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(first.value(u"info"_s).toString(), u"支付成功"_s);
        QCOMPARE(first.value(u"data"_s).toObject().value(u"orderNo"_s).toString(), washOrder);
        QCOMPARE(first.value(u"data"_s).toObject().value(u"amount"_s).toString(), u"25.00"_s);
        const QString tradeNo = tradeNoOf(first);
        QVERIFY(!tradeNo.isEmpty());
        // The same payId asked twice more gives a reply equal field for field, including the trade
        // number, so nothing is taken again.
        QCOMPARE(pay(payId), first);
        QCOMPARE(pay(payId), first);

        // The notice reached the notify path and was acknowledged once.
        QVERIFY(heard(said, u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, washOrder)));
        QCOMPARE(services().notice(tradeNo)->state, ServiceNotice::State::Acknowledged);
        // Sending what is due after the acknowledgement sends nothing, so no delivery remains in
        // flight.
        standin->payNotices().sendDue();
        QCOMPARE(standin->payNotices().inFlight(), 0);

        // A new payId for the same order is refused as already paid rather than taking a second
        // payment.
        QCOMPARE(pay(newPayId()).value(u"info"_s).toString(), u"该订单已支付"_s);
        if (!weChat)
            QCOMPARE(checkOrder(orderString).value(u"info"_s).toString(), u"该订单已支付"_s);
        // The spent payId offered for the spray order: a payId belongs to its own payment only, so
        // this is refused as an invalid request.
        const QString otherOrder = weChat
            ? payWeChat(weChatPrepayId(sprayOrder, u"380.00"_s, 1, 0), payId).value(u"info"_s).toString()
            : payAlipay(PayServiceTestOrders::alipayOrderString(sprayOrder, u"380.00"_s, standin->url(alipayPath)),
                        payId)
                  .value(u"info"_s)
                  .toString();
        QCOMPARE(otherOrder, u"支付请求无效"_s);
        // The business hands out no new prepay order for it.
        QVERIFY(weChatPrepayId(washOrder, u"25.00"_s, 0, 5).isEmpty());
        // Across everything asked above, exactly one payment exists for the order.
        QCOMPARE(services().paymentsOf(washOrder).size(), 1);
        // 2500 is 25.00 in fen. In this file the count argument is 1 where a notice was heard
        // acknowledged at that path and 0 otherwise.
        MoneyChecks::check(standin.server(), washOrder, noticePath, 1, true, tradeNo, 2500);
    }

    // A refused payment takes nothing and owes no notice.
    void aRefusedPaymentTakesNothing_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("closeFirst");
        // Fixed notify address for rows that are refused before any notice could be owed.
        const QString notify = u"http://127.0.0.1:8080/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
        // Builds one Alipay pay request whose order string is signed with `key`, each with its own
        // payId.
        const auto alipay = [&](const QString &orderNo, const QString &fee, const QByteArray &key) {
            return QJsonObject{{u"service"_s, u"alipay"_s},
                               {u"orderString"_s, PayServiceTestOrders::alipayOrderString(orderNo, fee, notify, key)},
                               {u"payId"_s, newPayId()}};
        };
        const QByteArray &merchant = PayServiceTestOrders::merchantPrivatePem();
        // A key pair generated fresh, so its signature cannot verify under the merchant's key.
        const RsaTestKeys stranger = RsaTestKeys::generate(1024);
        // 0.01 against the 25.00 due.
        QTest::newRow("Alipay: another amount") << alipay(washOrder, u"0.01"_s, merchant) << u"支付金额不符"_s << false;
        QTest::newRow("Alipay: an unknown order")
            << alipay(u"WO404"_s, u"25.00"_s, merchant) << u"订单不存在"_s << false;
        QTest::newRow("Alipay: signed by another key")
            << alipay(washOrder, u"25.00"_s, stranger.privatePem) << u"订单签名无效"_s << false;
        // The only row with closeFirst; the test closes washOrder before asking.
        QTest::newRow("Alipay: closed") << alipay(washOrder, u"25.00"_s, merchant) << u"订单已关闭"_s << true;
        QJsonObject unsigned_ = alipay(washOrder, u"25.00"_s, merchant);
        // Keeps everything before "&sign=", which drops the signature and whatever follows it.
        unsigned_.insert(u"orderString"_s, unsigned_.value(u"orderString"_s).toString().section(u"&sign="_s, 0, 0));
        QTest::newRow("Alipay: unsigned") << unsigned_ << u"订单签名无效"_s << false;
        QTest::newRow("WeChat: an unknown prepay id")
            << QJsonObject{{u"service"_s, u"wechat"_s}, {u"prepayId"_s, u"wx-none"_s}, {u"payId"_s, newPayId()}}
            << u"订单不存在"_s << false;
        // The prepay id is unknown as well, yet the expected answer is the invalid-request
        // refusal, so a missing payId is judged before the prepay id.
        QTest::newRow("no payId") << QJsonObject{{u"service"_s, u"wechat"_s}, {u"prepayId"_s, u"wx-none"_s}}
                                  << u"支付请求无效"_s << false;
        QTest::newRow("an unknown service")
            << QJsonObject{{u"service"_s, u"unionpay"_s}, {u"payId"_s, newPayId()}} << u"支付请求无效"_s << false;
    }

    void aRefusedPaymentTakesNothing()
    {
        QFETCH(QJsonObject, request);
        QFETCH(QString, reason);
        QFETCH(bool, closeFirst);
        // Closed through the services, the same as an order whose hold lapsed.
        if (closeFirst)
            QVERIFY(services().closeOrder(washOrder));
        // Alipay's sheet asks first, and hears the same refusal.
        if (request.value(u"service"_s).toString() == alipay) {
            const QJsonObject checked = checkOrder(request.value(u"orderString"_s).toString());
            QCOMPARE(checked.value(u"status"_s).toString(), u"1"_s);
            QCOMPARE(checked.value(u"info"_s).toString(), reason);
        }
        const QJsonObject reply = client.post(u"/payservice/pay"_s, request);
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), reason);
        QVERIFY(services().paymentsOf(washOrder).isEmpty());
        // With the latest possible time, an empty list means no notice is owed at any time.
        QVERIFY(services().dueNotices(std::numeric_limits<qint64>::max()).isEmpty());
        MoneyChecks::check(standin.server(), washOrder, alipayPath, 0, false);
    }

    // The shop closes an order whose coin hold lapsed on its own clock: however the services are
    // asked about it first, the order is closed before they judge it, nothing is taken, and its
    // coins are free again.
    void anOrderWhoseHoldLapsedIsNotPaid_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("service");
        QTest::newRow("Alipay: pay") << u"pay"_s << alipay;
        QTest::newRow("Alipay: checkOrder") << u"checkOrder"_s << alipay;
        QTest::newRow("WeChat: pay") << u"pay"_s << weChat;
        QTest::newRow("WeChat: prepayOrder") << u"prepayOrder"_s << weChat;
    }

    void anOrderWhoseHoldLapsedIsNotPaid()
    {
        QFETCH(QString, route);
        QFETCH(QString, service);
        // An arbitrary fixed epoch in milliseconds; only CoinHolds reads this clock here.
        qint64 now = 1'000'000'000'000;
        CoinHolds::setClock([&now] { return now; });
        const auto [orderNo, payMoney] = makeWashOrder();
        // The prepay id and order string are obtained while the hold still runs.
        const QString prepayId = weChatPrepayId(orderNo, payMoney, 0, 10, newUser);
        QVERIFY(!prepayId.isEmpty());
        const QString orderString =
            PayServiceTestOrders::alipayOrderString(orderNo, payMoney, standin->url(alipayPath));
        DemoState &state = standin->state();
        QCOMPARE(state.members().heldCoins(newUser), 10);

        // One millisecond past the hold time is the first moment the hold counts as lapsed.
        now += CoinHolds::holdTime().count() + 1;
        // The non-pay routes are asked first; each of them must close the order by itself.
        if (route == u"prepayOrder")
            client.post(u"/payservice/prepayOrder"_s, {{u"prepayId"_s, prepayId}});
        else if (route == u"checkOrder")
            QCOMPARE(checkOrder(orderString).value(u"info"_s).toString(), u"订单已关闭"_s);
        // For the pay rows the order is left for pay to close.
        if (route != u"pay")
            QVERIFY(PaidTrades::isClosed(state, orderNo));
        const QJsonObject paid =
            service == weChat ? payWeChat(prepayId, newPayId()) : payAlipay(orderString, newPayId());
        // Whichever route came first, pay answers that the order is closed.
        QCOMPARE(paid.value(u"info"_s).toString(), u"订单已关闭"_s);
        QVERIFY(PaidTrades::isClosed(state, orderNo));
        // All 100 welcome coins are free again, and none are held.
        QCOMPARE(state.members().coins(newUser), 100);
        QCOMPARE(state.members().heldCoins(newUser), 0);
        QVERIFY(services().paymentsOf(orderNo).isEmpty());
        MoneyChecks::check(standin.server(), orderNo, service == weChat ? weChatPath : alipayPath, 0, false);
    }

    // A notify address off this machine is refused on the console; the money the services took
    // still pays the order, as the business asks them where the order stands.
    void aNotifyAddressElsewhereIsRefused()
    {
        QSignalSpy said(&standin.server(), &StandinServer::said);
        // A notify address not on this machine; the payment is still taken, but its notice is
        // refused.
        const QString orderString =
            PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, u"http://192.0.2.1/notify"_s);
        const QString tradeNo = tradeNoOf(payAlipay(orderString, newPayId()));
        QVERIFY(!tradeNo.isEmpty());
        QVERIFY(heard(said, u"refused the notify address http://192.0.2.1/notify"_s));
        // The refusal is recorded on the notice itself.
        QCOMPARE(services().notice(tradeNo)->state, ServiceNotice::State::Refused);
        const QJsonObject state =
            client.post(u"orderPayState"_s, {{u"mobileNo"_s, demoUser}, {u"orderNo"_s, washOrder}});
        // payState 1 means paid: the business learns it from the services, since no notice
        // arrived.
        QCOMPARE(state.value(u"data"_s).toObject().value(u"payState"_s).toInt(), 1);
        // Count 0 because no notice reached the path, yet the order is paid by this trade.
        MoneyChecks::check(standin.server(), washOrder, alipayPath, 0, true, tradeNo, 2500);
    }

    // The merchant's notify address is down while the clock runs past the order's coin hold and
    // past the day the services send notices for: the order is paid by the services' answer to
    // the business's query, never closed under the payment, and its coins are spent once.
    void anUnheardPaymentPaysItsOrderAndItsNoticeIsGivenUp()
    {
        QSignalSpy said(&standin.server(), &StandinServer::said);
        qint64 now = 1'000'000'000'000;
        // Services and coin holds share one clock, so one advance moves past both the hold and the
        // notice day.
        services().setClock([&now] { return now; });
        CoinHolds::setClock([&now] { return now; });
        // A 1 ms schedule makes delivery attempts follow each other at once.
        standin->payNotices().setSchedule({1ms});
        const auto [orderNo, payMoney] = makeWashOrder();
        QVERIFY(!orderNo.isEmpty());
        const QString orderString =
            PayServiceTestOrders::alipayOrderString(orderNo, payMoney, u"http://127.0.0.1:1/notify"_s);
        const QString tradeNo = tradeNoOf(payAlipay(orderString, newPayId()));
        QVERIFY(!tradeNo.isEmpty());
        QVERIFY(heard(said, u"notice of trade %1 (order %2) was not acknowledged"_s.arg(tradeNo, orderNo)));

        // Past the hold: a payment already taken must keep the order from being closed.
        now += CoinHolds::holdTime().count() + 1;
        const QJsonObject member = client.post(u"memberInfo"_s, {{u"mobileNo"_s, newUser}});
        // 90 = 100 welcome coins minus the 10 held, now spent rather than released.
        QCOMPARE(member.value(u"data"_s).toObject().value(u"goldNum"_s).toInteger(), 90);
        DemoState &state = standin->state();
        QVERIFY(state.payableOrders().isPaid(orderNo));
        QVERIFY(!PaidTrades::isClosed(state, orderNo));
        QCOMPARE(state.members().coins(newUser), 90);
        QCOMPARE(state.members().heldCoins(newUser), 0);

        // 25 hours past, beyond the day the services keep sending, so the next sendDue gives the
        // notice up.
        now += std::chrono::milliseconds(25h).count();
        standin->payNotices().sendDue();
        QVERIFY(heard(said, u"gave up the Alipay notice of trade %1"_s.arg(tradeNo)));
        QCOMPARE(services().notice(tradeNo)->state, ServiceNotice::State::GivenUp);
        // A notice given up is owed no more at any time.
        QVERIFY(services().dueNotices(std::numeric_limits<qint64>::max()).isEmpty());
        // value_or(-1) makes an unreadable payMoney fail the comparison instead of matching zero.
        MoneyChecks::check(standin.server(), orderNo, alipayPath, 0, true, tradeNo,
                           Money::fenOf(payMoney).value_or(-1));
    }

    // A notice the phone kept of money taken (its claim granted, or one of the oldest, kept with
    // no claim) is the services' from then on: their own notice pays the order once and spends
    // its coins once, however often the phone hands it over.
    void aKeptNoticeOfMoneyTakenIsAdoptedOnce_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("claimed");
        QTest::newRow("WeChat, granted") << weChat << true;
        QTest::newRow("Alipay, granted") << alipay << true;
        QTest::newRow("WeChat, the oldest") << weChat << false;
        QTest::newRow("Alipay, the oldest") << alipay << false;
    }

    void aKeptNoticeOfMoneyTakenIsAdoptedOnce()
    {
        QFETCH(QString, service);
        QFETCH(bool, claimed);
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const QString noticePath = service == weChat ? weChatPath : alipayPath;
        const auto [orderNo, payMoney] = makeWashOrder();
        // "OLD" plus eight characters of a UUID, so every run names a trade no earlier run used.
        const QString tradeNo = u"OLD"_s + newPayId().left(8);
        // The last argument chooses between a granted claim and the oldest form, kept with no
        // claim.
        const QJsonObject notice =
            keptNotice(claimedTrade(service, orderNo, payMoney, tradeNo), standin->url(noticePath), claimed);
        QCOMPARE(adopt(notice), adopted);
        QVERIFY(heard(said, u"adopted the %1 notice of trade %2"_s.arg(service, tradeNo)));
        QVERIFY(heard(said, u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, orderNo)));
        // Handing the same notice over again is answered as adopted, and what follows shows
        // nothing more was taken or sent.
        QCOMPARE(adopt(notice), adopted);
        standin->payNotices().sendDue();
        QCOMPARE(standin->payNotices().inFlight(), 0);
        // The 10 held coins were spent exactly once.
        QCOMPARE(standin->state().members().coins(newUser), 90);
        QCOMPARE(standin->state().members().heldCoins(newUser), 0);
        MoneyChecks::check(standin.server(), orderNo, noticePath, 1, true, tradeNo,
                           Money::fenOf(payMoney).value_or(-1));
    }

    // A claim the phone never heard answered is judged by the last version's record first (a
    // trade it granted was taken, at the amount it granted), else afresh as a payment of its
    // trade, never at the amount the phone wrote.
    void anUnansweredClaimIsJudgedByTheRecordFirst_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("before");
        // Empty rows claim exactly payMoney.
        QTest::addColumn<QString>("totalFee"); // Alipay's claim; empty: what is due
        QTest::newRow("WeChat: granted by the record") << weChat << int(GrantedByRecord) << QString();
        QTest::newRow("Alipay: granted by the record") << alipay << int(GrantedByRecord) << QString();
        QTest::newRow("Alipay: granted by the record at another amount") << alipay << int(GrantedByRecord) << u"0.01"_s;
        QTest::newRow("WeChat: due") << weChat << int(Due) << QString();
        QTest::newRow("Alipay: due") << alipay << int(Due) << QString();
        QTest::newRow("Alipay: due at another amount") << alipay << int(Due) << u"0.01"_s;
        QTest::newRow("WeChat: paid by another payment") << weChat << int(PaidByAnother) << QString();
        QTest::newRow("Alipay: paid by this trade's notice") << alipay << int(PaidByThisTrade) << QString();
        // The last version's notices paid orders the services never held.
        QTest::newRow("Alipay: paid by another trade's notice") << alipay << int(PaidByAnotherNotice) << QString();
        QTest::newRow("Alipay: closed") << alipay << int(Closed) << QString();
    }

    void anUnansweredClaimIsJudgedByTheRecordFirst()
    {
        QFETCH(QString, service);
        QFETCH(int, before);
        QFETCH(QString, totalFee);
        QSignalSpy said(&standin.server(), &StandinServer::said);
        DemoState &state = standin->state();
        const QString noticePath = service == weChat ? weChatPath : alipayPath;
        const auto [orderNo, payMoney] = makeWashOrder();
        // What the business holds as due for the new wash order, in fen.
        const qint64 dueFen = Money::fenOf(payMoney).value_or(-1);
        const QString fee = totalFee.isEmpty() ? payMoney : totalFee;
        const qint64 claimedFen = Money::fenOf(fee).value_or(-1);
        const QString tradeNo = u"OLD"_s + newPayId().left(8);
        // For WeChat, fee goes into the prepay request; for Alipay, it is the claimed totalFee
        // itself.
        const QJsonObject trade = claimedTrade(service, orderNo, fee, tradeNo);
        QString otherTrade;
        QString noticedTrade; // the one whose notice paid the order in the last version
        // Puts the order where the row says it stood before the phone hands the notice over. Due
        // needs no setup.
        switch (before) {
        case GrantedByRecord:
            // The last version's record of a granted trade, keyed "service/tradeNo", at the amount
            // the claim names; 0.01 in one row.
            state.records().add(
                u"grantedTrade"_s,
                {{u"id"_s, service + u'/' + tradeNo}, {u"orderNo"_s, orderNo}, {u"amountFen"_s, claimedFen}});
            break;
        case PaidByAnother:
            // Pays the same prepay id under a new payId, which gives another trade number than the
            // one claimed.
            otherTrade = tradeNoOf(payWeChat(trade.value(u"prepayId"_s).toString(), newPayId()));
            QVERIFY(heard(said, u"notice of trade %1 (order %2) was acknowledged"_s.arg(otherTrade, orderNo)));
            break;
        case PaidByThisTrade:
        case PaidByAnotherNotice:
            noticedTrade = before == PaidByThisTrade ? tradeNo : u"OLDNOTICED"_s;
            // Marks the order paid by a notice without any payment held by the services;
            // noticedTrade is either the claimed trade or another one.
            PaidTrades::take(standin.server(), *state.payableOrders().find(orderNo), service, noticedTrade, dueFen);
            break;
        case Closed:
            QVERIFY(services().closeOrder(orderNo));
            break;
        }
        // Every row is answered as adopted, including those where nothing is taken.
        QCOMPARE(adopt(keptNotice(trade, standin->url(noticePath), true, false)), adopted);

        // Taken only when the record granted it, or when the order was due and the claim names the
        // due amount. For example, "Alipay: due at another amount" claims 1 fen against dueFen, so
        // nothing is taken.
        const bool taken = before == GrantedByRecord || (before == Due && claimedFen == dueFen);
        if (!taken) {
            QVERIFY(services().dueNotices(std::numeric_limits<qint64>::max()).isEmpty());
            // The order counts as paid when another payment or an earlier notice paid it.
            const bool paid = !otherTrade.isEmpty() || !noticedTrade.isEmpty();
            MoneyChecks::check(standin.server(), orderNo, noticePath, otherTrade.isEmpty() ? 0 : 1, paid, otherTrade,
                               otherTrade.isEmpty() ? 0 : dueFen);
            if (!noticedTrade.isEmpty()) {
                // The earlier notice's trade still stands as the order's paid trade, and the
                // services hold no payment for it.
                QCOMPARE(PaidTrades::paidTrade(state, orderNo)->value(u"tradeNo"_s).toString(), noticedTrade);
                QVERIFY(services().paymentsOf(orderNo).isEmpty());
            }
            return;
        }
        QVERIFY(heard(said, u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, orderNo)));
        // Claimed equals due, which covers both the due rows at the right amount and the granted
        // rows with an empty fee.
        if (claimedFen == dueFen) {
            QCOMPARE(state.members().coins(newUser), 90);
            MoneyChecks::check(standin.server(), orderNo, noticePath, 1, true, tradeNo, dueFen);
            return;
        }
        // Money the record granted at another amount is the business's to return.
        QVERIFY(!state.payableOrders().isPaid(orderNo));
        // The services still hold the payment, at the granted 1 fen.
        QCOMPARE(services().paymentsOf(orderNo).size(), 1);
        QCOMPARE(services().paymentsOf(orderNo).constFirst().amountFen, claimedFen);
        // The business lists that trade and its amount among payments to return.
        const QList<QJsonObject> toReturn = PaidTrades::paymentsToReturn(state);
        QCOMPARE(toReturn.size(), 1);
        QCOMPARE(toReturn.constFirst().value(u"tradeNo"_s).toString(), tradeNo);
        QCOMPARE(toReturn.constFirst().value(u"amountFen"_s).toInteger(), claimedFen);
    }

    // What cannot be read as a kept notice is refused, and the phone keeps its file.
    void aNoticeThatCannotBeReadIsRefused_data()
    {
        QTest::addColumn<QJsonValue>("notice");
        const QString url = u"http://127.0.0.1:8080/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
        const QJsonObject trade{{u"service"_s, alipay},
                                {u"outTradeNo"_s, washOrder},
                                {u"totalFee"_s, u"25.00"_s},
                                {u"tradeNo"_s, u"OLD1"_s}};
        // A well-formed kept Alipay notice. Every row below breaks one part of it, or of its
        // trade, and keeps the rest.
        const QJsonObject whole = keptNotice(trade, url);
        const auto with = [&whole](const QString &key, const QJsonValue &value) {
            QJsonObject notice = whole;
            notice.insert(key, value);
            return notice;
        };
        const auto without = [](QJsonObject object, const QString &key) {
            object.remove(key);
            return object;
        };
        const auto tradeWith = [&trade](const QString &key, const QJsonValue &value) {
            QJsonObject changed = trade;
            changed.insert(key, value);
            return changed;
        };
        QTest::newRow("no notice") << QJsonValue();
        QTest::newRow("not an object") << QJsonValue(u"garbage"_s);
        QTest::newRow("no service") << QJsonValue(without(whole, u"service"_s));
        QTest::newRow("an unknown service") << QJsonValue(with(u"service"_s, u"unionpay"_s));
        QTest::newRow("no notify address") << QJsonValue(without(whole, u"url"_s));
        QTest::newRow("a notify address naming no server") << QJsonValue(with(u"url"_s, u"notify"_s));
        QTest::newRow("no body") << QJsonValue(without(whole, u"body"_s));
        QTest::newRow("no acknowledgement") << QJsonValue(without(whole, u"acknowledgement"_s));
        QTest::newRow("granted not a boolean") << QJsonValue(with(u"granted"_s, u"true"_s));
        QTest::newRow("a claim without its trade") << QJsonValue(with(u"claim"_s, QJsonObject{{u"record"_s, url}}));
        QTest::newRow("a trade of another service") << QJsonValue(keptNotice(tradeWith(u"service"_s, weChat), url));
        QTest::newRow("a trade without its number") << QJsonValue(keptNotice(without(trade, u"tradeNo"_s), url));
        QTest::newRow("Alipay: no amount") << QJsonValue(keptNotice(without(trade, u"totalFee"_s), url));
        QTest::newRow("Alipay: an amount that is no number")
            << QJsonValue(keptNotice(tradeWith(u"totalFee"_s, u"25元"_s), url));
        // Drops the claim and granted fields and replaces the body with one naming no trade: the
        // oldest form, with nothing to read a trade from.
        QTest::newRow("the oldest: a body naming no trade")
            << QJsonValue(without(without(with(u"body"_s, u"a=b"_s), u"claim"_s), u"granted"_s));
        // Only the service's own signed word says money was taken, never the phone's.
        QTest::newRow("granted, its body not signed") << QJsonValue(with(
            u"body"_s, u"out_trade_no=%1&trade_no=OLD1&total_fee=25.00&sign_type=RSA2&sign=forged"_s.arg(washOrder)));
        // The body carries a valid signature, but for OLD2 while the trade names OLD1.
        QTest::newRow("granted, signed for another trade")
            << QJsonValue(with(u"body"_s, keptNotice(tradeWith(u"tradeNo"_s, u"OLD2"_s), url).value(u"body"_s)));
        // A WeChat claim must name a prepay id the business handed out.
        QTest::newRow("WeChat: a prepay id no one handed out") << QJsonValue(
            keptNotice({{u"service"_s, weChat}, {u"prepayId"_s, u"wx-none"_s}, {u"tradeNo"_s, u"OLD1"_s}}, url));
    }

    void aNoticeThatCannotBeReadIsRefused()
    {
        QFETCH(QJsonValue, notice);
        const QJsonObject reply = adopt(notice);
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        // Each refusal gives some reason, whatever its wording.
        QVERIFY(!reply.value(u"info"_s).toString().isEmpty());
        QVERIFY(services().dueNotices(std::numeric_limits<qint64>::max()).isEmpty());
        // No payment, notice or paid state came from any of these.
        MoneyChecks::check(standin.server(), washOrder, alipayPath, 0, false);
    }

    // Where an order stands for its member: due, paid, or closed once its hold lapsed unpaid.
    void orderPayStateSaysWhereTheOrderStands()
    {
        const auto payState = [this](const QString &mobileNo, const QString &orderNo) {
            return client.post(u"orderPayState"_s, {{u"mobileNo"_s, mobileNo}, {u"orderNo"_s, orderNo}});
        };
        // payState 0: the order is due.
        QCOMPARE(payState(demoUser, washOrder).value(u"data"_s).toObject(),
                 (QJsonObject{{u"orderNo"_s, washOrder}, {u"payState"_s, 0}}));
        // Asked by a member who does not own the order, it reads as not existing.
        QCOMPARE(payState(newUser, washOrder).value(u"info"_s).toString(), u"订单不存在"_s);
        QCOMPARE(payState(demoUser, u"WO404"_s).value(u"info"_s).toString(), u"订单不存在"_s);
        // Paid by the services before any notice came.
        standin->setReply(weChatPath, StandinReply::raw("FAIL", "text/plain"));
        QVERIFY(!tradeNoOf(payWeChat(weChatPrepayId(washOrder, u"25.00"_s, 0, 5), newPayId())).isEmpty());
        QCOMPARE(payState(demoUser, washOrder).value(u"data"_s).toObject().value(u"payState"_s).toInt(), 1);

        qint64 now = 1'000'000'000'000;
        CoinHolds::setClock([&now] { return now; });
        const QString orderNo = makeWashOrder().first;
        now += CoinHolds::holdTime().count() + 1;
        // payState 2: closed, because the hold lapsed one ms ago with nothing paid.
        QCOMPARE(payState(newUser, orderNo).value(u"data"_s).toObject().value(u"payState"_s).toInt(), 2);
        // The services refuse a payment of the closed order.
        QCOMPARE(payAlipay(PayServiceTestOrders::alipayOrderString(orderNo, u"25.00"_s, standin->url(alipayPath)),
                           newPayId())
                     .value(u"info"_s)
                     .toString(),
                 u"订单已关闭"_s);
    }

    // What the services judged is answered 200 with their envelope; what they could not judge now
    // (a key of theirs missing, a change that could not be kept) 503 with it, nothing taken, and
    // the same request asked again once they can judge it is judged.
    void theRoutesAnswerAJudgementAt200AndNoneAt503_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("info");
        const QString unavailable = u"支付服务暂不可用"_s;
        // Every row is made once for each service. The check route is prepayOrder for WeChat and
        // checkOrder for Alipay.
        for (const QString &service : {weChat, alipay}) {
            const QString check = service == weChat ? u"prepayOrder"_s : u"checkOrder"_s;
            const QByteArray name = service.toUtf8();
            QTest::addRow("%s pay: paid", name.constData())
                << u"pay"_s << service << int(NoFault) << 200 << u"支付成功"_s;
            QTest::addRow("%s pay: an unknown order", name.constData())
                << u"pay"_s << service << int(UnknownOrder) << 200 << u"订单不存在"_s;
            QTest::addRow("%s pay: no keys", name.constData())
                << u"pay"_s << service << int(NoKeys) << 503 << unavailable;
            // NotKept is tried on pay only; its answer is the busy text, not the unavailable text.
            QTest::addRow("%s pay: not kept", name.constData())
                << u"pay"_s << service << int(NotKept) << 503 << u"服务器繁忙，请稍后再试"_s;
            QTest::addRow("%s %s: judged", name.constData(), qPrintable(check))
                << check << service << int(NoFault) << 200 << u"成功"_s;
            QTest::addRow("%s %s: an unknown order", name.constData(), qPrintable(check))
                << check << service << int(UnknownOrder) << 200 << u"订单不存在"_s;
            QTest::addRow("%s %s: no keys", name.constData(), qPrintable(check))
                << check << service << int(NoKeys) << 503 << unavailable;
            // adoptNotice is tried only without keys.
            QTest::addRow("%s adoptNotice: no keys", name.constData())
                << u"adoptNotice"_s << service << int(NoKeys) << 503 << unavailable;
        }
    }

    void theRoutesAnswerAJudgementAt200AndNoneAt503()
    {
        QFETCH(QString, route);
        QFETCH(QString, service);
        QFETCH(int, fault);
        QFETCH(int, httpStatus);
        QFETCH(QString, info);
        const bool weChatAsked = service == weChat;
        // UnknownOrder uses an order number and prepay id no one handed out.
        const QString orderNo = fault == UnknownOrder ? u"WO404"_s : washOrder;
        const QString prepayId = !weChatAsked ? QString()
            : fault == UnknownOrder           ? u"wx-none"_s
                                              : weChatPrepayId(washOrder, u"25.00"_s, 0, 5);
        const QString orderString =
            PayServiceTestOrders::alipayOrderString(orderNo, u"25.00"_s, standin->url(alipayPath));
        QJsonObject body;
        // The order a kept notice names: a new wash of newUser, separate from washOrder.
        QString adopted; // the order a kept notice names: a car wash of newUser
        // For adoptNotice the notice claims that new wash order at its own price.
        if (route == u"adoptNotice") {
            const auto [washNo, washMoney] = makeWashOrder();
            adopted = washNo;
            body = {{u"notice"_s,
                     keptNotice(claimedTrade(service, washNo, washMoney, u"OLD1"_s),
                                standin->url(weChatAsked ? weChatPath : alipayPath))}};
        } else if (route == u"pay") {
            body = {{u"service"_s, service}, {u"payId"_s, newPayId()}};
            // The pay body carries the prepay id for WeChat and the signed order string for
            // Alipay.
            body.insert(weChatAsked ? u"prepayId"_s : u"orderString"_s, weChatAsked ? prepayId : orderString);
        } else {
            body = weChatAsked ? QJsonObject{{u"prepayId"_s, prepayId}} : QJsonObject{{u"orderString"_s, orderString}};
        }
        StateStore &store = standin->state().store();
        // Makes the store writable again however the test ends, including early returns from a
        // failed check, so later tests do not find it read-only.
        const auto writable = qScopeGuard([&store] { store.run(u"PRAGMA query_only = 0"_s); });
        // Kept so the retry can restore exactly these keys.
        const ServiceKeys keys = services().keys();
        if (fault == NoKeys)
            services().setKeys({});
        // A read-only store makes any change the services try to keep fail.
        if (fault == NotKept)
            QVERIFY(store.run(u"PRAGMA query_only = 1"_s));

        const auto [status, reply] = postForStatus(u"/payservice/"_s + route, body);
        QCOMPARE(status, httpStatus);
        // Status "0" only with the two success texts, otherwise "1"; a 503 still carries the
        // envelope.
        QCOMPARE(reply.value(u"status"_s).toString(), info == u"支付成功"_s || info == u"成功"_s ? u"0"_s : u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), info);
        const bool taken = info == u"支付成功"_s;
        // Counted on washOrder, so adoptNotice rows, whose order is another one, expect 0.
        QCOMPARE(services().paymentsOf(washOrder).size(), taken ? 1 : 0);
        if (httpStatus == 200)
            return;
        // Asked again once the services can judge it: judged.
        services().setKeys(keys);
        QVERIFY(store.run(u"PRAGMA query_only = 0"_s));
        const auto [again, judged] = postForStatus(u"/payservice/"_s + route, body);
        QCOMPARE(again, 200);
        QCOMPARE(judged.value(u"status"_s).toString(), u"0"_s);
        // Only pay and adoptNotice take something; check routes judge without taking.
        QCOMPARE(services().paymentsOf(route == u"adoptNotice" ? adopted : washOrder).size(),
                 route == u"pay" || route == u"adoptNotice" ? 1 : 0);
    }

    // A stop under way: a payment asked on a connection still open is answered 503, nothing taken.
    void aStopUnderWayTakesNoPayment()
    {
        // A second server on the same data directory, so stopping it leaves the fixture's server
        // running.
        StandinServer stopping(standin->dataDirectory());
        PayServiceTestOrders::giveKeys(stopping);
        QVERIFY(stopping.start() != 0);
        const QString orderString =
            PayServiceTestOrders::alipayOrderString(washOrder, u"25.00"_s, stopping.url(alipayPath));
        // A raw socket keeps one connection open across the stop; askOn writes each request on it.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, stopping.port());
        QVERIFY(socket.waitForConnected(30000));
        // The first request is answered 200, which proves the connection is live before the stop.
        const auto [judgedLine, judged] = askOn(socket, u"/payservice/checkOrder"_s, {{u"orderString"_s, orderString}});
        QVERIFY2(judgedLine.startsWith("HTTP/1.1 200"), judgedLine.constData());
        QCOMPARE(judged.value(u"status"_s).toString(), u"0"_s);

        // The spy is made before stop() so that a stopped signal emitted inside it is still
        // counted.
        QSignalSpy stopped(&stopping, &StandinServer::stopped);
        stopping.stop();
        const auto [line, reply] =
            askOn(socket, u"/payservice/pay"_s,
                  {{u"service"_s, alipay}, {u"orderString"_s, orderString}, {u"payId"_s, newPayId()}});
        // Asked after the stop began, the payment is answered 503 with the busy text.
        QVERIFY2(line.startsWith("HTTP/1.1 503"), line.constData());
        QCOMPARE(reply.value(u"info"_s).toString(), u"服务器繁忙，请稍后再试"_s);
        QVERIFY(stopping.state().payServices().paymentsOf(washOrder).isEmpty());
        QVERIFY(!stopping.state().payableOrders().isPaid(washOrder));
        // stopped has fired once already, or fires within 30 s.
        QVERIFY(stopped.count() == 1 || stopped.wait(30000));
    }

    // A payId that took a payment gets that answer again before anything else is judged: after
    // the services' keys are gone and the order's coin hold has lapsed (its notice unheard, the
    // business holds it unpaid), the same payment, nothing taken twice; the order is then paid
    // once, its coins spent once.
    void aPaidPayIdGetsItsKeptAnswerWhateverChanged_data()
    {
        QTest::addColumn<QString>("service");
        QTest::newRow("WeChat") << weChat;
        QTest::newRow("Alipay") << alipay;
    }

    void aPaidPayIdGetsItsKeptAnswerWhateverChanged()
    {
        QFETCH(QString, service);
        qint64 now = 1'000'000'000'000;
        // Both clocks share `now`, so one advance lapses the hold while the services see the same
        // time.
        services().setClock([&now] { return now; });
        CoinHolds::setClock([&now] { return now; });
        const auto [orderNo, payMoney] = makeWashOrder();
        QVERIFY(!orderNo.isEmpty());
        // The order's due amount in fen, used both for the WeChat prepay order and for the final
        // check.
        const qint64 fen = Money::fenOf(payMoney).value_or(-1);
        // Its notice goes where nobody listens.
        const QString nowhere = u"http://127.0.0.1:1/notify"_s;
        const QString payId = newPayId();
        // The WeChat prepay order is registered directly with the services, so its notify address
        // can point nowhere. For Alipay the order string names the same address.
        const QJsonObject request = service == weChat
            ? QJsonObject{{u"service"_s, service},
                          {u"prepayId"_s, services().registerPrepayOrder(orderNo, fen, nowhere, u"洗车"_s)},
                          {u"payId"_s, payId}}
            : QJsonObject{{u"service"_s, service},
                          {u"orderString"_s, PayServiceTestOrders::alipayOrderString(orderNo, payMoney, nowhere)},
                          {u"payId"_s, payId}};
        const auto [status, paid] = postForStatus(u"/payservice/pay"_s, request);
        QCOMPARE(status, 200);
        const QString tradeNo = tradeNoOf(paid);
        QVERIFY(!tradeNo.isEmpty());

        // Kept for restoring later; clearing the keys would make a fresh judgement answer 503.
        const ServiceKeys keys = services().keys();
        services().setKeys({});
        now += CoinHolds::holdTime().count() + 1;
        // Asked again with no keys and the hold lapsed, the payId still gets 200 and the identical
        // earlier reply.
        const auto [again, kept] = postForStatus(u"/payservice/pay"_s, request);
        QCOMPARE(again, 200);
        QCOMPARE(kept, paid);
        // A payId names its payment only: asked for another order, it is refused.
        QJsonObject other = request;
        other.insert(u"prepayId"_s, weChatPrepayId(sprayOrder, u"380.00"_s, 1, 0));
        other.insert(u"orderString"_s,
                     PayServiceTestOrders::alipayOrderString(sprayOrder, u"380.00"_s, standin->url(alipayPath)));
        const auto [reusedStatus, reused] = postForStatus(u"/payservice/pay"_s, other);
        // Refused with 200, not 503: the refusal comes from the payId alone, before anything
        // needing keys is judged.
        QCOMPARE(reusedStatus, 200);
        QCOMPARE(reused.value(u"info"_s).toString(), u"支付请求无效"_s);

        // With keys back, orderPayState sees payState 1, because the business asks the services
        // where the order stands.
        services().setKeys(keys);
        QCOMPARE(client.post(u"orderPayState"_s, {{u"mobileNo"_s, newUser}, {u"orderNo"_s, orderNo}})
                     .value(u"data"_s)
                     .toObject()
                     .value(u"payState"_s)
                     .toInt(),
                 1);
        // The held coins were spent once, not released by the lapse.
        QCOMPARE(standin->state().members().coins(newUser), 90);
        QCOMPARE(standin->state().members().heldCoins(newUser), 0);
        MoneyChecks::check(standin.server(), orderNo, service == weChat ? weChatPath : alipayPath, 0, true, tradeNo,
                           fen);
        // The refused reuse took nothing for the spray order.
        QVERIFY(services().paymentsOf(sprayOrder).isEmpty());
    }
};

// The test class is declared in this source file, so its meta-object code comes from the generated
// moc file included after the entry point.
VELMORA_LOGIC_TEST_MAIN(PayServicesTest)
#include "tst_pay_services.moc"
