/*
 * Checks StandinRequest's typed readers against a request that holds one field, v. with() builds a
 * request marked as a JSON object and leaves v out when given an undefined value, so the
 * missing-key case can be tested. The integer table pairs each value with whether text is
 * accepted, and -99 marks a refusal because the 0 to 9 bounds can never produce it. The number and
 * string checks follow the same pattern.
 */
#include "standin/StandinRequest.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// The stand-in's typed readers: a value of the wrong type or out of bounds is refused,
// never read as some nearby value.
class StandinRequestTest : public QObject
{
    Q_OBJECT

    static StandinRequest with(const QJsonValue &value)
    {
        StandinRequest request;
        request.isJsonObject = true;
        // An undefined value stands for a missing key, so nothing is inserted.
        if (!value.isUndefined())
            request.json.insert(u"v"_s, value);
        return request;
    }

private slots:
    void integer_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("textToo");
        QTest::addColumn<qint64>("expected"); // -99 for refused
        QTest::newRow("whole number") << QJsonValue(3) << false << qint64(3);
        QTest::newRow("low bound") << QJsonValue(0) << false << qint64(0);
        QTest::newRow("high bound") << QJsonValue(9) << false << qint64(9);
        // Fractions are refused rather than rounded to 0 or 1.
        QTest::newRow("a fraction of a coin") << QJsonValue(0.4) << false << qint64(-99);
        QTest::newRow("a fraction of a pay type") << QJsonValue(0.7) << false << qint64(-99);
        // A double far past qint64's range is refused, not clamped to 9.
        QTest::newRow("huge") << QJsonValue(1e308) << false << qint64(-99);
        QTest::newRow("negative") << QJsonValue(-1) << false << qint64(-99);
        QTest::newRow("over the bound") << QJsonValue(10) << false << qint64(-99);
        QTest::newRow("text when a number is wanted") << QJsonValue(u"3"_s) << false << qint64(-99);
        QTest::newRow("text when text will do") << QJsonValue(u"3"_s) << true << qint64(3);
        // Text has to be a whole number too, and text past qint64's range is refused.
        QTest::newRow("fraction as text") << QJsonValue(u"0.7"_s) << true << qint64(-99);
        QTest::newRow("not a number as text") << QJsonValue(u"nan"_s) << true << qint64(-99);
        QTest::newRow("huge as text") << QJsonValue(u"99999999999999999999"_s) << true << qint64(-99);
        QTest::newRow("empty text") << QJsonValue(u""_s) << true << qint64(-99);
        QTest::newRow("boolean") << QJsonValue(true) << true << qint64(-99);
        QTest::newRow("null") << QJsonValue() << true << qint64(-99);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true << qint64(-99);
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << true << qint64(-99);
    }

    void integer()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, textToo);
        QFETCH(qint64, expected);
        // The form chooses whether a numeric string is accepted in place of a JSON number.
        const auto form = textToo ? StandinRequest::Form::NumberOrText : StandinRequest::Form::Number;
        const std::optional<qint64> read = with(value).integer(u"v"_s, 0, 9, form);
        QCOMPARE(read.value_or(-99), expected);
    }

    void number()
    {
        QCOMPARE(with(2.5).number(u"v"_s, 0, 10).value_or(-1), 2.5);
        QCOMPARE(with(u"2.5"_s).number(u"v"_s, 0, 10, StandinRequest::Form::NumberOrText).value_or(-1), 2.5);
        // Without NumberOrText, numeric text is refused. Even with it, exponent text such as 1e3
        // is refused, though 1000 lies within the bounds.
        QVERIFY(!with(u"2.5"_s).number(u"v"_s, 0, 10));
        QVERIFY(!with(u"1e3"_s).number(u"v"_s, 0, 10000, StandinRequest::Form::NumberOrText));
        QVERIFY(!with(10.5).number(u"v"_s, 0, 10));
    }

    void string()
    {
        QCOMPARE(with(u"王"_s).string(u"v"_s).value_or(u"-"_s), u"王"_s);
        // An empty string is a valid string and differs from a missing key, which gives nothing.
        QCOMPARE(with(u""_s).string(u"v"_s).value_or(u"-"_s), u""_s);
        QVERIFY(!with(5).string(u"v"_s));
        QVERIFY(!with(QJsonValue(QJsonValue::Undefined)).string(u"v"_s));
    }
};

VELMORA_TEST_MAIN(StandinRequestTest)
#include "tst_standin_request.moc"
