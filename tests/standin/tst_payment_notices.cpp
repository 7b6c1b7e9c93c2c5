#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/NoticeSignatures.h"
#include "standin/endpoints/PaidTrades.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/PaymentTestSettings.h"
#include "tests/support/StandinClient.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The test slots tell the two services apart only by comparing against alipayPath, so any other
// path gets the WeChat replies (upper-case SUCCESS/FAIL).
const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
const QString weChatPath = u"/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"_s;
using Fields = NoticeSignatures::Fields;

// A successful notice for WO1 at 25.00 yuan, which equals the 2500 fen WO1 is created with in
// init. total_fee must stay at index 3, because aPaymentThatCannotPayIsKeptToReturn_data
// overwrites fields[3].second to change the fee.
const Fields alipayFields{{u"notify_type"_s, u"trade_status_sync"_s},
                          {u"out_trade_no"_s, u"WO1"_s},
                          {u"subject"_s, u"洗车"_s},
                          {u"total_fee"_s, u"25.00"_s},
                          {u"trade_status"_s, u"TRADE_SUCCESS"_s}};
// The WeChat notice names no order number; it reaches WO1 only through prepay_id wx1, which init
// maps to that order.
const Fields weChatFields{{u"return_code"_s, u"SUCCESS"_s},
                          {u"result_code"_s, u"SUCCESS"_s},
                          {u"nonce_str"_s, u"5K8264ILTKCH16CQ2502SI8ZNMTM67VS"_s},
                          {u"prepay_id"_s, u"wx1"_s}};

// Takes the form by value so the caller's signed form stays intact. QByteArray::replace changes
// every occurrence, so replacing SUCCESS with FAIL alters both return_code and result_code. The
// sign is left as it was, so any change leaves fields that no longer match their signature.
QByteArray replaced(QByteArray form, const QByteArray &from, const QByteArray &to)
{
    return form.replace(from, to);
}

QByteArray weChatSignedWith(const QByteArray &apiKey, const QString &signType)
{
    return PaymentTestSettings::formOf(NoticeSignatures::weChatSigned(weChatFields, apiKey, signType));
}

} // namespace

// The business stand-in believes a payment service's notice only when its signature holds:
// Alipay's by Alipay's own key, WeChat's by the merchant's API key.
class PaymentNoticesTest : public QObject
{
    Q_OBJECT

    StandinFixture standin;
    StandinClient client{standin};

private slots:
    // Runs before every row, so each row sees WO1 unpaid and both keys set. Rows that want no keys
    // clear them afterwards in the test body.
    void init()
    {
        standin.reset();
        const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
        standin->setPaymentNoticeKeys({keys.alipayPublicPem, keys.weChatApiKey});
        PayableOrders &orders = standin->state().payableOrders();
        // 2500 is the order's amount in fen, read back as amountFen: it reads 0 once a notice has
        // paid the order and stays 2500 otherwise.
        orders.add({u"WO1"_s, u"13800138000"_s, 0, 2500, 0});
        orders.addPrepayId(u"wx1"_s, u"WO1"_s);
    }

    void onlyNoticesWhoseSignatureHoldsPay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<bool>("keysKnown");
        QTest::addColumn<bool>("paid");
        const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
        const RsaTestKeys stranger = RsaTestKeys::generate(1024);

        const QByteArray alipay = PaymentTestSettings::signedAlipayNotice(alipayFields);
        QTest::newRow("Alipay: signed by Alipay") << alipayPath << alipay << true << true;
        QTest::newRow("Alipay: no key to check with") << alipayPath << alipay << false << false;
        QTest::newRow("Alipay: sign forged")
            << alipayPath << PaymentTestSettings::formOf(alipayFields) + "&sign_type=RSA2&sign=forged" << true << false;
        QTest::newRow("Alipay: unsigned") << alipayPath << PaymentTestSettings::formOf(alipayFields) << true << false;
        QTest::newRow("Alipay: signed by another key")
            << alipayPath
            << PaymentTestSettings::formOf(*NoticeSignatures::alipaySigned(alipayFields, stranger.privatePem)) << true
            << false;
        QTest::newRow("Alipay: amount changed after signing")
            << alipayPath << replaced(alipay, "total_fee=25.00", "total_fee=0.01") << true << false;
        // Alipay refuses a sign type other than the one the form was signed with. WeChat instead
        // accepts an MD5 signature made with the API key, as its rows below show.
        QTest::newRow("Alipay: another sign type")
            << alipayPath << replaced(alipay, "sign_type=RSA2", "sign_type=MD5") << true << false;
        // A second out_trade_no after the signed fields makes the order ambiguous, and the notice
        // is refused rather than read either way.
        QTest::newRow("Alipay: a field named twice") << alipayPath << alipay + "&out_trade_no=WO2" << true << false;

        const QByteArray weChat = PaymentTestSettings::signedWeChatNotice(weChatFields);
        QTest::newRow("WeChat: signed with the API key") << weChatPath << weChat << true << true;
        QTest::newRow("WeChat: MD5 with the API key")
            << weChatPath << weChatSignedWith(keys.weChatApiKey, u"MD5"_s) << true << true;
        QTest::newRow("WeChat: no key to check with") << weChatPath << weChat << false << false;
        QTest::newRow("WeChat: success sent by anyone")
            << weChatPath << PaymentTestSettings::formOf(weChatFields) << true << false;
        QTest::newRow("WeChat: sign forged")
            << weChatPath << PaymentTestSettings::formOf(weChatFields) + "&sign=0123456789ABCDEF0123456789ABCDEF"
            << true << false;
        // A well-formed HMAC-SHA256 signature, but made with a 32-character key other than the
        // configured API key.
        QTest::newRow("WeChat: another merchant's key")
            << weChatPath << weChatSignedWith("0123456789abcdef0123456789abcdef", u"HMAC-SHA256"_s) << true << false;
        QTest::newRow("WeChat: prepay id changed after signing")
            << weChatPath << replaced(weChat, "prepay_id=wx1", "prepay_id=wx2") << true << false;
        QTest::newRow("WeChat: unknown sign type")
            << weChatPath << replaced(weChat, "sign_type=HMAC-SHA256", "sign_type=SHA1") << true << false;
        // A duplicated result_code carrying FAIL is refused outright, even though the signed part
        // of the form is genuine.
        QTest::newRow("WeChat: a field named twice") << weChatPath << weChat + "&result_code=FAIL" << true << false;
    }

    // Keys are cleared only after init has set them, so the "no key" rows show that an empty key
    // refuses even a correctly signed notice. Replies differ in case: success/fail for Alipay,
    // SUCCESS/FAIL for WeChat.
    void onlyNoticesWhoseSignatureHoldsPay()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, form);
        QFETCH(bool, keysKnown);
        QFETCH(bool, paid);
        if (!keysKnown)
            standin->setPaymentNoticeKeys({});
        const bool alipay = path == alipayPath;
        const QByteArray taken = alipay ? "success"_ba : "SUCCESS"_ba;
        const QByteArray refused = alipay ? "fail"_ba : "FAIL"_ba;
        QCOMPARE(client.postForm(path, form), paid ? taken : refused);
        // A refused notice must leave the order untouched at 2500 fen, not merely answer fail.
        QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->amountFen, paid ? 0 : 2500);
    }

    // Payment services send a notice again until they hear success.
    void aGenuineRepeatAnswersSuccessAndChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QByteArray>("altered");
        const QByteArray alipay = PaymentTestSettings::signedAlipayNotice(alipayFields);
        // Each altered form changes a status after signing: Alipay's TRADE_SUCCESS becomes
        // WAIT_BUYER_PAY, and both WeChat codes become FAIL.
        QTest::newRow("Alipay") << alipayPath << alipay << replaced(alipay, "TRADE_SUCCESS", "WAIT_BUYER_PAY");
        const QByteArray weChat = PaymentTestSettings::signedWeChatNotice(weChatFields);
        QTest::newRow("WeChat") << weChatPath << weChat << replaced(weChat, "SUCCESS", "FAIL");
    }

    // The same signed notice posted twice must answer success both times but fire the onPaid
    // listener once. After that, the altered form and a corrupted sign are still refused on the
    // paid order, and no payment is queued for return.
    void aGenuineRepeatAnswersSuccessAndChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, form);
        QFETCH(QByteArray, altered);
        int heard = 0;
        standin->state().payableOrders().onPaid([&heard](const PayableOrder &) { ++heard; });
        const QByteArray taken = path == alipayPath ? "success"_ba : "SUCCESS"_ba;
        const QByteArray refused = path == alipayPath ? "fail"_ba : "FAIL"_ba;
        QCOMPARE(client.postForm(path, form), taken);
        QCOMPARE(client.postForm(path, form), taken);
        QCOMPARE(heard, 1);
        QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->amountFen, 0);
        // A paid order makes no forgery welcome.
        QCOMPARE(client.postForm(path, altered), refused);
        // Prefixing the sign value with A corrupts only the signature and leaves the signed fields
        // as they were.
        QCOMPARE(client.postForm(path, replaced(form, "sign=", "sign=A")), refused);
        QCOMPARE(heard, 1);
        QCOMPARE(PaidTrades::paymentsToReturn(standin->state()), QList<QJsonObject>());
    }

    // A genuine payment that cannot pay its order (paid already by another trade, closed, or
    // of another amount) is kept to be returned, once however often its notice comes, and
    // heard, so that the service stops sending it; the order is paid once.
    void aPaymentThatCannotPayIsKeptToReturn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("first");  // empty: nothing paid before
        QTest::addColumn<QByteArray>("second"); // the payment to return
        QTest::addColumn<bool>("closed");
        QTest::addColumn<qint64>("returnedFen");
        // Alipay fees are yuan strings: 25.00 becomes 2500 fen and 0.01 becomes 1 fen, the
        // returnedFen of the "another amount" row. trade_no tells two payments of the same order
        // apart.
        const auto alipay = [](const QString &tradeNo, const QString &fee) {
            Fields fields = alipayFields;
            fields[3].second = fee;
            fields.append({u"trade_no"_s, tradeNo});
            return PaymentTestSettings::signedAlipayNotice(fields);
        };
        // WeChat's total_fee is already in fen (2500), and transaction_id tells two payments
        // apart.
        const auto weChat = [](const QString &transaction) {
            Fields fields = weChatFields;
            fields.append({u"transaction_id"_s, transaction});
            fields.append({u"total_fee"_s, u"2500"_s});
            return PaymentTestSettings::signedWeChatNotice(fields);
        };
        QTest::newRow("Alipay, a second trade")
            << alipayPath << alipay(u"A1"_s, u"25.00"_s) << alipay(u"A2"_s, u"25.00"_s) << false << qint64(2500);
        QTest::newRow("Alipay, another amount")
            << alipayPath << QByteArray() << alipay(u"A1"_s, u"0.01"_s) << false << qint64(1);
        QTest::newRow("Alipay, a closed order")
            << alipayPath << QByteArray() << alipay(u"A1"_s, u"25.00"_s) << true << qint64(2500);
        QTest::newRow("WeChat, a second transaction")
            << weChatPath << weChat(u"W1"_s) << weChat(u"W2"_s) << false << qint64(2500);
        QTest::newRow("WeChat, a closed order")
            << weChatPath << QByteArray() << weChat(u"W1"_s) << true << qint64(2500);
    }

    // second is posted twice, yet exactly one return entry must exist. heard counts only the
    // payment that actually paid, so it is 0 when there was no first notice.
    void aPaymentThatCannotPayIsKeptToReturn()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, closed);
        QFETCH(qint64, returnedFen);
        int heard = 0;
        standin->state().payableOrders().onPaid([&heard](const PayableOrder &) { ++heard; });
        const QByteArray taken = path == alipayPath ? "success"_ba : "SUCCESS"_ba;
        // The order is closed before any notice, so the payment arrives at a closed order and is
        // queued rather than paying it.
        if (closed)
            PaidTrades::close(standin->state(), u"WO1"_s);
        if (!first.isEmpty())
            QCOMPARE(client.postForm(path, first), taken);
        QCOMPARE(client.postForm(path, second), taken);
        QCOMPARE(client.postForm(path, second), taken);
        QCOMPARE(heard, first.isEmpty() ? 0 : 1);
        // WO1 is paid only by first. A second payment, or one sent to a closed order, never marks
        // it paid.
        QCOMPARE(standin->state().payableOrders().isPaid(u"WO1"_s), !first.isEmpty());
        const QList<QJsonObject> toReturn = PaidTrades::paymentsToReturn(standin->state());
        QCOMPARE(toReturn.size(), 1);
        QCOMPARE(toReturn.constFirst().value(u"orderNo"_s).toString(), u"WO1"_s);
        QCOMPARE(toReturn.constFirst().value(u"amountFen"_s).toInteger(), returnedFen);
    }

    // An Alipay notice naming a seller or app must name this merchant's.
    void alipayNoticesAreForThisMerchant_data()
    {
        // Each row adds one seller_id or app_id field before signing, so the signature itself
        // always holds and only the merchant check decides.
        QTest::addColumn<Fields>("extra");
        QTest::addColumn<bool>("paid");
        QTest::newRow("its partner id") << Fields{{u"seller_id"_s, u"2088101568358171"_s}} << true;
        QTest::newRow("its seller") << Fields{{u"seller_id"_s, u"pay@example.com"_s}} << true;
        QTest::newRow("another seller") << Fields{{u"seller_id"_s, u"2088000000000000"_s}} << false;
        QTest::newRow("its app") << Fields{{u"app_id"_s, u"2016000000000001"_s}} << true;
        QTest::newRow("another app") << Fields{{u"app_id"_s, u"2016999999999999"_s}} << false;
        // An empty seller_id matches neither configured seller and is refused.
        QTest::newRow("an empty seller") << Fields{{u"seller_id"_s, u""_s}} << false;
    }

    void alipayNoticesAreForThisMerchant()
    {
        QFETCH(Fields, extra);
        QFETCH(bool, paid);
        const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
        // Accepts two seller values and one app id. A seller_id equal to either the partner id or
        // the seller e-mail passes.
        standin->setPaymentNoticeKeys({keys.alipayPublicPem,
                                       keys.weChatApiKey,
                                       {u"2088101568358171"_s, u"pay@example.com"_s},
                                       u"2016000000000001"_s});
        const QByteArray form = PaymentTestSettings::signedAlipayNotice(alipayFields + extra);
        QCOMPARE(client.postForm(alipayPath, form), paid ? "success"_ba : "fail"_ba);
        QCOMPARE(standin->state().payableOrders().find(u"WO1"_s)->amountFen, paid ? 0 : 2500);
    }

    // init sets no app id, so a signed notice that carries any app_id is refused.
    void anAppIdIsRefusedWhenNoneIsSet()
    {
        const QByteArray form =
            PaymentTestSettings::signedAlipayNotice(alipayFields + Fields{{u"app_id"_s, u"2016000000000001"_s}});
        QCOMPARE(client.postForm(alipayPath, form), "fail"_ba);
    }

    // The executable's keys come from the services settings, named relative to them.
    void keysComeFromTheSettingsFile_data()
    {
        // Columns: the settings file's text (empty means no file is written), whether each key
        // loads, and the seller list expected from partner and seller.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("alipayKnown");
        QTest::addColumn<bool>("weChatKnown");
        QTest::addColumn<QStringList>("sellers");
        QTest::newRow("both named") << "[alipay]\nalipayPublicKeyFile=keys/alipay.pem\npartner=2088101568358171\n"
                                       "seller=pay@example.com\n[wechat]\napiKeyFile=keys/api-key\n"_ba
                                    << true << true << QStringList{u"2088101568358171"_s, u"pay@example.com"_s};
        // A key file that does not exist leaves the Alipay key empty and reports a problem, while
        // the WeChat key still loads.
        QTest::newRow("a file missing")
            << "[alipay]\nalipayPublicKeyFile=keys/nowhere.pem\n[wechat]\napiKeyFile=keys/api-key\n"_ba << false << true
            << QStringList();
        // publicKeyFile is not the alipayPublicKeyFile entry that "both named" uses, so nothing
        // loads and both keys are reported missing.
        QTest::newRow("none named") << "[alipay]\npublicKeyFile=keys/alipay.pem\n"_ba << false << false
                                    << QStringList();
        QTest::newRow("no settings file") << QByteArray() << false << false << QStringList();
    }

    // The key files are written under keys/ next to services.ini, so the relative names in the
    // settings resolve against the settings file's folder. The api-key file ends in a newline that
    // the expected key does not have, so the loaded key is trimmed. problems stays empty only when
    // both keys load.
    void keysComeFromTheSettingsFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, alipayKnown);
        QFETCH(bool, weChatKnown);
        QFETCH(QStringList, sellers);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"keys"_s));
        const auto write = [&dir](const QString &name, const QByteArray &contents) {
            QFile file(dir.filePath(name));
            // False if the file cannot be opened or fewer bytes are written than given, so the
            // QVERIFY catches a partial write.
            return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
        };
        QVERIFY(write(u"keys/alipay.pem"_s, PaymentTestSettings::noticeKeys().alipayPublicPem));
        QVERIFY(write(u"keys/api-key"_s, "0123456789abcdef\n"));
        if (!ini.isEmpty())
            QVERIFY(write(u"services.ini"_s, ini));
        QStringList problems;
        const PaymentNoticeKeys keys = PaymentNoticeKeys::fromSettingsFile(dir.filePath(u"services.ini"_s), &problems);
        QCOMPARE(keys.alipayPublicKeyPem,
                 alipayKnown ? PaymentTestSettings::noticeKeys().alipayPublicPem : QByteArray());
        QCOMPARE(keys.weChatApiKey, weChatKnown ? "0123456789abcdef"_ba : QByteArray());
        QCOMPARE(problems.isEmpty(), alipayKnown && weChatKnown);
        QCOMPARE(keys.alipaySellers, sellers);
    }
};

VELMORA_LOGIC_TEST_MAIN(PaymentNoticesTest)
#include "tst_payment_notices.moc"
