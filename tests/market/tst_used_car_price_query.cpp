/*
 * Checks two halves of a used-car price lookup. The first is judgeUrl, which builds the request
 * address from a base and the parameter object that defaultParaDic starts. The second is
 * UsedCarPriceReply::fromReply, which turns a parsed JSON answer into prices, a refusal or an
 * unreadable result. The address rows compare the exact encoded text and then read the values
 * back. The reply rows compare the kind, then either the three price texts or the error message.
 */
#include "market/UsedCarPriceQuery.h"
#include "market/UsedCarPriceReply.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonDocument>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
// Any fixed text serves as the token; the rows only splice it into the expected query with arg().
const QString token = u"0123456789abcdef0123456789abcdef"_s;
const QString base = u"http://valuation.test:8080"_s;
} // namespace

class UsedCarPriceQueryTest : public QObject
{
    Q_OBJECT

private slots:
    void queryEncodesEveryValueWhole_data()
    {
        QTest::addColumn<QString>("modelId");
        QTest::addColumn<QString>("regDate");
        QTest::addColumn<QString>("mile");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("query");
        // With nothing set, every key still appears with an empty value, in the fixed order token,
        // modelId, regDate, mile, zone.
        QTest::newRow("nothing chosen") << QString() << QString() << QString() << QString()
                                        << u"token=%1&modelId=&regDate=&mile=&zone="_s.arg(token);
        QTest::newRow("plain values") << u"100001"_s << u"2015-03"_s << u"3"_s << u"76"_s
                                      << u"token=%1&modelId=100001&regDate=2015-03&mile=3&zone=76"_s.arg(token);
        // Characters that would split the query must be escaped, so "1&zone=9" stays one modelId
        // value as 1%26zone%3D9 rather than adding a second zone item.
        QTest::newRow("ampersand and equals")
            << u"1&zone=9"_s << u"a=b"_s << QString() << QString()
            << u"token=%1&modelId=1%26zone%3D9&regDate=a%3Db&mile=&zone="_s.arg(token);
        // Plus is escaped as %2B so a server cannot read it as a space, and the percent sign
        // itself becomes %25.
        QTest::newRow("hash, plus, percent") << u"1#x"_s << QString() << u"1+2"_s << u"50%"_s
                                             << u"token=%1&modelId=1%23x&regDate=&mile=1%2B2&zone=50%25"_s.arg(token);
        // Spaces go out as %20, not +, and slash and question mark are escaped even though a query
        // could hold them raw.
        QTest::newRow("spaces, slash, question mark")
            << u"a b"_s << u"2015 03"_s << QString() << u"/?"_s
            << u"token=%1&modelId=a%20b&regDate=2015%2003&mile=&zone=%2F%3F"_s.arg(token);
        // Non-Latin text is sent as percent-escaped UTF-8 bytes.
        QTest::newRow("Chinese")
            << u"奥迪"_s << QString() << QString() << u"徐州市"_s
            << u"token=%1&modelId=%E5%A5%A5%E8%BF%AA&regDate=&mile=&zone=%E5%BE%90%E5%B7%9E%E5%B8%82"_s.arg(token);
    }

    void queryEncodesEveryValueWhole()
    {
        QFETCH(QString, modelId);
        QFETCH(QString, regDate);
        QFETCH(QString, mile);
        QFETCH(QString, zone);
        QFETCH(QString, query);
        QJsonObject paraDic = UsedCarPriceQuery::defaultParaDic(token);
        paraDic.insert(u"modelId"_s, modelId);
        paraDic.insert(u"regDate"_s, regDate);
        paraDic.insert(u"mile"_s, mile);
        paraDic.insert(u"zone"_s, zone);
        const QUrl url = UsedCarPriceQuery::judgeUrl(base, paraDic);
        // toEncoded yields only ASCII, so fromLatin1 loses nothing; the whole address, path
        // included, must match character for character.
        QCOMPARE(QString::fromLatin1(url.toEncoded()), base + u"/service/getUsedCarPrice?"_s + query);
        // Read back as a server reads it, every value is what was put in.
        const QUrlQuery items(QUrl(url.toString(QUrl::FullyEncoded)));
        QCOMPARE(items.queryItemValue(u"token"_s, QUrl::FullyDecoded), token);
        QCOMPARE(items.queryItemValue(u"modelId"_s, QUrl::FullyDecoded), modelId);
        QCOMPARE(items.queryItemValue(u"mile"_s, QUrl::FullyDecoded), mile);
        QCOMPARE(items.queryItemValue(u"zone"_s, QUrl::FullyDecoded), zone);
        // Exactly five items shows that no escaped & or = inside a value was split into extra
        // items.
        QCOMPARE(items.queryItems().size(), 5);
    }

    void tokenFromTheSettingIsEncodedToo()
    {
        // The token gets the same escaping as the other values: & becomes %26 and the space
        // becomes %20.
        const QUrl url = UsedCarPriceQuery::judgeUrl(base, UsedCarPriceQuery::defaultParaDic(u"a&b c"_s));
        QCOMPARE(url.query(QUrl::FullyEncoded), u"token=a%26b%20c&modelId=&regDate=&mile=&zone="_s);
    }

    void repliesBecomePricesOrReasons_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<UsedCarPriceReply::Kind>("kind");
        QTest::addColumn<QStringList>("texts"); // seller, personal, guide; or the error message
        using K = UsedCarPriceReply::Kind;
        // Each price is scaled by 0.95 and shown with two decimals and 万. Here dealer_buy_price 10
        // gives 9.50万, low_price 8 and good_price 10 give 7.60万 ~ 9.50万, and price 20 gives
        // 19.00万.
        QTest::newRow("numbers")
            << uR"({"status":"1","dealer_buy_price":10,"low_price":8,"good_price":10,"price":20})"_s << K::Prices
            << QStringList{u"9.50万"_s, u"7.60万 ~ 9.50万"_s, u"19.00万"_s};
        // Numbers sent as text are accepted, with surrounding spaces trimmed: " 11 " becomes
        // 10.45万, and 18.98 × 0.95 = 18.031 shows as 18.03万.
        QTest::newRow("numeric texts")
            << uR"({"status":"1","dealer_buy_price":"12.3","low_price":" 11 ","good_price":"13.5","price":"18.98"})"_s
            << K::Prices << QStringList{u"11.69万"_s, u"10.45万 ~ 12.82万"_s, u"18.03万"_s};
        // A status of 1 counts whether it arrives as text or as a number.
        QTest::newRow("status as the number 1")
            << uR"({"status":1,"dealer_buy_price":1,"low_price":1,"good_price":1,"price":1})"_s << K::Prices
            << QStringList{u"0.95万"_s, u"0.95万 ~ 0.95万"_s, u"0.95万"_s};
        QTest::newRow("refused") << uR"({"status":"0","error_msg":"车型不存在"})"_s << K::Refused
                                 << QStringList{u"车型不存在"_s};
        // Any other status is a refusal; with no error_msg the message is empty.
        QTest::newRow("refused without a message") << uR"({"status":"2"})"_s << K::Refused << QStringList{QString()};
        // A status that is an object is a refusal too, and an error_msg that is not text gives an
        // empty message.
        QTest::newRow("status not text") << uR"({"status":{"a":1},"error_msg":7})"_s << K::Refused
                                         << QStringList{QString()};
        QTest::newRow("no prices") << uR"({"status":"1"})"_s << K::Unreadable << QStringList{};
        // All four prices are needed; leaving out good_price alone makes the reply unreadable.
        QTest::newRow("one price missing")
            << uR"({"status":"1","dealer_buy_price":10,"low_price":8,"price":20})"_s << K::Unreadable << QStringList{};
        QTest::newRow("price not a number")
            << uR"({"status":"1","dealer_buy_price":"约十万","low_price":8,"good_price":10,"price":20})"_s
            << K::Unreadable << QStringList{};
        // 1e300 is a valid JSON number but lies beyond a float, and the text "inf" is not accepted
        // either.
        QTest::newRow("price beyond a float")
            << uR"({"status":"1","dealer_buy_price":1e300,"low_price":8,"good_price":10,"price":"inf"})"_s
            << K::Unreadable << QStringList{};
    }

    void repliesBecomePricesOrReasons()
    {
        QFETCH(QString, reply);
        QFETCH(UsedCarPriceReply::Kind, kind);
        QFETCH(QStringList, texts);
        const auto result = UsedCarPriceReply::fromReply(QJsonDocument::fromJson(reply.toUtf8()).object());
        QCOMPARE(result.kind, kind);
        // Price texts are checked only for Prices and the message only for Refused; Unreadable
        // rows check the kind alone.
        if (kind == UsedCarPriceReply::Kind::Prices)
            QCOMPARE(QStringList({result.sellerBuyPriceText(), result.personalBuyPriceText(), result.guidePriceText()}),
                     texts);
        if (kind == UsedCarPriceReply::Kind::Refused)
            QCOMPARE(result.errorMessage, texts.value(0));
    }
};

VELMORA_TEST_MAIN(UsedCarPriceQueryTest)
#include "tst_used_car_price_query.moc"
