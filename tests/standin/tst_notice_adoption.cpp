#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServices.h"
#include "tests/standin/PayServiceTestOrders.h"
#include "tests/support/DueOrders.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// The callback path each service's notice is addressed to, which is also handed to MoneyChecks.
const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString weChatPath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
const QString weChat = u"wechat"_s;
const QString alipay = u"alipay"_s;

// What was edited in a genuine kept notice before it was handed over.
enum Edit {
    ClaimAmount,       // the claim names 9999.00 where its notice signed what was due
    SignedForLess,     // the notice signed 0.01, the claim names what was due
    ClaimOrder,        // the claim names another order of the member
    ClaimTrade,        // the claim names another trade number
    ClaimPrepay,       // WeChat: the claim names the prepay order of another order
    SignedOtherAmount, // WeChat: the notice signed another amount than its prepay order's
    // The control row: the claim is the signed trade unchanged, though for Alipay the amount is
    // signed under another field name.
    None,
};

} // namespace

// A notice an earlier app version kept is taken over at what its service signed: a file whose
// claim says another amount, trade or order is refused and left on the phone, nothing held.
class NoticeAdoptionTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    StandinClient client{standin};

private slots:
    void init()
    {
        standin.reset();
        PayServiceTestOrders::giveKeys(standin.server());
    }

    void aClaimIsBelievedOnlyWhereItsServiceSignedIt_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("granted");
        QTest::newRow("Alipay: the claim's amount raised") << alipay << int(ClaimAmount) << true;
        // Same edit with granted false; the flag goes to keptNotice as it stands, and the refusal
        // is expected either way.
        QTest::newRow("Alipay: the claim's amount raised, never answered") << alipay << int(ClaimAmount) << false;
        QTest::newRow("Alipay: signed for 0.01, claimed whole") << alipay << int(SignedForLess) << true;
        QTest::newRow("Alipay: the claim names another order") << alipay << int(ClaimOrder) << true;
        QTest::newRow("Alipay: the claim names another trade") << alipay << int(ClaimTrade) << false;
        QTest::newRow("WeChat: the claim names another prepay order") << weChat << int(ClaimPrepay) << true;
        QTest::newRow("WeChat: the claim names another trade") << weChat << int(ClaimTrade) << true;
        QTest::newRow("WeChat: signed for another amount") << weChat << int(SignedOtherAmount) << true;
        QTest::newRow("WeChat: signed for another amount, never answered") << weChat << int(SignedOtherAmount) << false;
        QTest::newRow("Alipay: nothing edited, its amount as total_amount") << alipay << int(None) << true;
        QTest::newRow("WeChat: nothing edited, its amount signed") << weChat << int(None) << true;
    }

    void aClaimIsBelievedOnlyWhereItsServiceSignedIt()
    {
        QFETCH(QString, service);
        QFETCH(int, edit);
        QFETCH(bool, granted);
        const QString noticePath = service == weChat ? weChatPath : alipayPath;
        // Read before the orders are made, so the final check sees exactly what the two new orders
        // add.
        const qint64 heldBefore = standin->state().members().heldCoins(DueOrders::member);
        const QString orderNo = DueOrders::addWashOrder(standin.server(), 10);
        const QString otherOrderNo = DueOrders::addWashOrder(standin.server(), 10);
        const qint64 dueFen = standin->state().payableOrders().find(orderNo)->amountFen;
        const QString payMoney = Money::yuanText(dueFen);
        const QString otherPayMoney = Money::yuanText(standin->state().payableOrders().find(otherOrderNo)->amountFen);
        const QString tradeNo = u"OLD"_s + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QJsonObject signedTrade{{u"service"_s, service}, {u"tradeNo"_s, tradeNo}};
        NoticeSignatures::Fields alsoSigned;
        if (service == weChat) {
            signedTrade.insert(u"prepayId"_s, DueOrders::weChatPrepayId(standin.server(), orderNo));
            // WeChat signs its amount as total_fee in whole fen: 1 for the other-amount edit,
            // dueFen otherwise. Alipay's totalFee carries the yuan text instead.
            alsoSigned.append({u"total_fee"_s, QString::number(edit == SignedOtherAmount ? 1 : dueFen)});
        } else {
            signedTrade.insert(u"outTradeNo"_s, orderNo);
            signedTrade.insert(u"totalFee"_s, edit == SignedForLess ? u"0.01"_s : payMoney);
        }
        // Copied before the switch, so in the unedited Alipay row the claim still names totalFee
        // while the signed trade drops it for total_amount.
        QJsonObject claimed = signedTrade;
        switch (edit) {
        case ClaimAmount:
            claimed.insert(u"totalFee"_s, u"9999.00"_s);
            break;
        case SignedForLess:
            claimed.insert(u"totalFee"_s, payMoney);
            break;
        // The claim moves to the other order with that order's own amount, so a claim that is
        // consistent in itself is still refused when its order differs from the signed one.
        case ClaimOrder:
            claimed.insert(u"outTradeNo"_s, otherOrderNo);
            claimed.insert(u"totalFee"_s, otherPayMoney);
            break;
        case ClaimTrade:
            claimed.insert(u"tradeNo"_s, tradeNo + u"X"_s);
            break;
        case ClaimPrepay:
            claimed.insert(u"prepayId"_s, DueOrders::weChatPrepayId(standin.server(), otherOrderNo));
            break;
        case None:
            if (service == alipay) {
                // Signed with total_amount in place of total_fee.
                signedTrade.remove(u"totalFee"_s);
                alsoSigned.append({u"total_amount"_s, payMoney});
            }
            break;
        }
        // Built from signedTrade and alsoSigned only; the claim's trade is replaced afterwards, so
        // the notice and its claim differ by exactly the row's edit.
        QJsonObject notice =
            PayServiceTestOrders::keptNotice(signedTrade, standin->url(noticePath), true, granted, alsoSigned);
        QJsonObject claim = notice.value(u"claim"_s).toObject();
        claim.insert(u"trade"_s, claimed);
        notice.insert(u"claim"_s, claim);

        const QJsonObject reply = client.post(u"/payservice/adoptNotice"_s, {{u"notice"_s, notice}});
        if (edit == None) {
            QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
            // Polled, since the order need not be paid by the time the reply arrives.
            QTRY_VERIFY(standin->state().payableOrders().isPaid(orderNo));
            QTRY_COMPARE(standin->payNotices().inFlight(), 0);
            MoneyChecks::check(standin.server(), orderNo, noticePath, 1, true, tradeNo, dueFen);
            MoneyChecks::check(standin.server(), otherOrderNo, noticePath, 1, false);
            return;
        }
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QCOMPARE(reply.value(u"info"_s).toString(), u"支付通知与其记录不符"_s);
        // No notice is due at any time up to the largest qint64, so a refused claim leaves nothing
        // to be sent later.
        QVERIFY(standin->state().payServices().dueNotices(std::numeric_limits<qint64>::max()).isEmpty());
        MoneyChecks::check(standin.server(), orderNo, noticePath, 0, false);
        MoneyChecks::check(standin.server(), otherOrderNo, noticePath, 0, false);
        // Each of the two wash orders was made with 10 coins, so 20 more remain held: a refused
        // notice neither spends nor releases them.
        QCOMPARE(standin->state().members().heldCoins(DueOrders::member), heldBefore + 20);
    }
};

VELMORA_LOGIC_TEST_MAIN(NoticeAdoptionTest)
#include "tst_notice_adoption.moc"
