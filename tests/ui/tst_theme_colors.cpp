/*
 * Tests the colour helpers: parsing hex text, building colours from packed 24-bit values with an
 * optional clamped alpha, a grey ramp by index, and the named palette colours, each compared
 * channel by channel.
 */
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"

namespace {
bool sameRgba(const QColor &a, const QColor &b)
{
    // Adding 1 before qFuzzyCompare avoids its failure at zero, where a 0.0 channel would never
    // match another 0.0.
    return qFuzzyCompare(a.redF() + 1, b.redF() + 1) && qFuzzyCompare(a.greenF() + 1, b.greenF() + 1)
        && qFuzzyCompare(a.blueF() + 1, b.blueF() + 1) && qFuzzyCompare(a.alphaF() + 1, b.alphaF() + 1);
}
} // namespace

class ThemeColorsTest : public QObject
{
    Q_OBJECT

private slots:
    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor theme = QColor(123, 204, 205);
        const QColor white(255, 255, 255);
        // Plain six-digit text parses with or without a hash, in any case, with blanks and a line
        // break around it.
        QTest::newRow("hash lower-case") << QStringLiteral("#7bcccd") << theme;
        QTest::newRow("blanks and line break") << QStringLiteral(" 7BCCCD\n") << theme;
        QTest::newRow("three digits with hash") << QStringLiteral("#FFF") << white;
        QTest::newRow("three digits") << QStringLiteral("FFF") << white;
        // Empty text and text of five or seven digits are expected to give white, as are both
        // three-digit forms.
        QTest::newRow("empty") << QString() << white;
        QTest::newRow("five after hash") << QStringLiteral("#12345") << white;
        QTest::newRow("seven digits") << QStringLiteral("1234567") << white;
        // These two rows record the colours expected from text that is not clean hex.
        QTest::newRow("pair with a non-hex tail") << QStringLiteral("1G0000") << QColor(1, 0, 0);
        QTest::newRow("pair starting with no hex digit") << QStringLiteral("##1234A") << QColor(0, 0x23, 0x4A);
        QTest::newRow("black") << QStringLiteral("#000000") << QColor(0, 0, 0);
    }

    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        // On failure the message shows the name of the colour that was actually parsed.
        QVERIFY2(sameRgba(UIColor::colorWithString(text), expected), qPrintable(UIColor::colorWithString(text).name()));
        // With red as the first argument, colorWithHexString is expected to give the same colour
        // as colorWithString for every row.
        QVERIFY(sameRgba(UIColor::colorWithHexString(QColor(Qt::red), text), expected));
    }

    void stringAndHexAgree()
    {
        QVERIFY(sameRgba(UIColor::colorWithString(QStringLiteral("#ABCDEF")), UIColor::colorWithHex(0xABCDEF)));
        // Only the low 24 bits count: 0x1ABCDEF gives the same colour as 0xABCDEF.
        QVERIFY(sameRgba(UIColor::colorWithHex(0x1ABCDEF), UIColor::colorWithHex(0xABCDEF)));
    }

    void hexWithAlpha_data()
    {
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 0.87 << 0.87;
        QTest::newRow("above one is clamped") << 1.5 << 1.0;
        QTest::newRow("below zero is clamped") << -0.25 << 0.0;
    }

    void hexWithAlpha()
    {
        QFETCH(double, alpha);
        QFETCH(double, expected);
        // Red, green and blue come from the three bytes; the alpha is clamped into 0 to 1.
        const QColor c = UIColor::colorWithHex(0x34495E, alpha);
        QVERIFY(c.isValid());
        QCOMPARE(c.red(), 0x34);
        QCOMPARE(c.green(), 0x49);
        QCOMPARE(c.blue(), 0x5E);
        // The 1e-3 tolerance covers the limited precision with which QColor stores alpha.
        QVERIFY(qAbs(c.alphaF() - expected) < 1e-3);
    }

    void greyRamp()
    {
        // Index 0 gives white, 10 gives red 205 and 51 gives 0, points that fit a drop of 5 per
        // step from 255.
        QVERIFY(sameRgba(UIColor::natureSeparateBackgroundColorWithIndex(0), QColor(255, 255, 255)));
        QCOMPARE(UIColor::natureSeparateBackgroundColorWithIndex(10).red(), 205);
        QCOMPARE(UIColor::natureSeparateBackgroundColorWithIndex(51).red(), 0);
    }

    void namedColours_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("rgb");
        QTest::addColumn<double>("alpha");
        QTest::newRow("navigationbar") << UIColor::navigationbarColor() << QStringLiteral("#7bcccd") << 1.0;
        QTest::newRow("theme") << UIColor::themeColor() << QStringLiteral("#fba176") << 1.0;
        QTest::newRow("background") << UIColor::backgroundColor() << QStringLiteral("#f1f1f1") << 1.0;
        QTest::newRow("card") << UIColor::cardBackgroundColor() << QStringLiteral("#ffffff") << 0.87;
        QTest::newRow("shadow") << UIColor::shadowColor() << QStringLiteral("#bfbfbf") << 1.0;
        QTest::newRow("confirm") << UIColor::confirmButtonColor() << QStringLiteral("#fd5b63") << 0.87;
        QTest::newRow("text") << UIColor::textColor() << QStringLiteral("#34495e") << 0.87;
        QTest::newRow("event count") << UIColor::eventCountLableColor() << QStringLiteral("#f2f5f8") << 1.0;
        QTest::newRow("title") << UIColor::titleColor() << QStringLiteral("#525253") << 1.0;
    }

    void namedColours()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, rgb);
        QFETCH(double, alpha);
        // name() gives lower-case #rrggbb without alpha, so the alpha is checked on its own.
        QCOMPARE(colour.name(), rgb);
        QVERIFY(qAbs(colour.alphaF() - alpha) < 1e-3);
    }
};

VELMORA_LOGIC_TEST_MAIN(ThemeColorsTest)
#include "tst_theme_colors.moc"
