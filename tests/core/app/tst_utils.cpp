/*
 * Tests two helpers. The phone-number check runs over a table of prefixes, lengths and stray
 * characters. The QR builder must give a square, strictly black-and-white image whose size matches
 * a legal module count. The QR checks assume each module is drawn as a 5 × 5 pixel block with a
 * one-module white margin.
 */
#include "core/app/Utils.h"
#include "tests/support/TestSupport.h"

#include <QImage>

using namespace Qt::StringLiterals;

class UtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void isValidTel_data()
    {
        QTest::addColumn<QString>("tel");
        QTest::addColumn<bool>("valid");
        QTest::newRow("13") << u"13812345678"_s << true;
        QTest::newRow("14") << u"14712345678"_s << true;
        QTest::newRow("15") << u"15012345678"_s << true;
        QTest::newRow("18") << u"18912345678"_s << true;
        QTest::newRow("comma second") << u"1,123456789"_s << true;
        QTest::newRow("12") << u"12812345678"_s << false;
        QTest::newRow("16") << u"16612345678"_s << false;
        QTest::newRow("17") << u"17712345678"_s << false;
        QTest::newRow("19") << u"19912345678"_s << false;
        QTest::newRow("ten digits") << u"1381234567"_s << false;
        QTest::newRow("twelve digits") << u"138123456789"_s << false;
        QTest::newRow("leading blank") << u" 13812345678"_s << false;
        QTest::newRow("trailing blank") << u"13812345678 "_s << false;
        QTest::newRow("letter") << u"1381234567a"_s << false;
        // These look like digits but are not ASCII 0–9, so they are refused.
        QTest::newRow("full-width digits") << u"１３８１２３４５６７８"_s << false;
        // A null string is refused rather than treated as an error.
        QTest::newRow("empty") << QString() << false;
    }

    void isValidTel()
    {
        QFETCH(QString, tel);
        QFETCH(bool, valid);
        QCOMPARE(Utils::isValidTel(tel), valid);
    }

    void qrCodeIsSquareWithHardModules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("order number") << u"2016051201"_s;
        QTest::newRow("chinese") << u"洗车订单 2016051201"_s;
        QTest::newRow("long") << QString(300, u'7');
    }

    void qrCodeIsSquareWithHardModules()
    {
        QFETCH(QString, text);
        const QImage image = Utils::createQRCodeFromString(text);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // Every module is 5 pixels wide, so any legal width divides by 5.
        QCOMPARE(image.width() % 5, 0);
        // A code is 21 + 4k modules wide, plus a one-module margin on each side.
        const int modules = image.width() / 5 - 2;
        // Example: a 135-pixel image gives 135 / 5 − 2 = 25 modules, and (25 − 21) % 4 = 0, so it
        // passes; 130 pixels would give 24 modules and fail.
        QVERIFY(modules >= 21);
        QCOMPARE((modules - 21) % 4, 0);
        // Every 5 × 5 block is one colour, and only black or white: no smoothing at the edges.
        for (int by = 0; by < image.height(); by += 5) {
            for (int bx = 0; bx < image.width(); bx += 5) {
                // The block's top-left pixel sets the colour that the other 24 pixels of the block
                // must match.
                const QRgb colour = image.pixel(bx, by);
                QVERIFY(colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255));
                for (int y = by; y < by + 5; ++y) {
                    for (int x = bx; x < bx + 5; ++x) {
                        if (image.pixel(x, y) != colour)
                            QFAIL(qPrintable(u"soft edge at %1,%2"_s.arg(x).arg(y)));
                    }
                }
            }
        }
        // The finder pattern's corner sits just inside the margin; the margin is white.
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        // (5, 5) is the first pixel past the one-module margin, where the finder pattern's black
        // corner starts.
        QCOMPARE(image.pixel(5, 5), qRgb(0, 0, 0));
    }

    void longerTextNeedsABiggerCode()
    {
        // At the same 5 pixels per module, 300 digits need more modules than ten digits, so the
        // image must be wider.
        QVERIFY(Utils::createQRCodeFromString(QString(300, u'7')).width()
                > Utils::createQRCodeFromString(u"2016051201"_s).width());
    }

    // Empty text gives a null image, not a smallest-size code.
    void emptyTextMakesNoImage() { QVERIFY(Utils::createQRCodeFromString(QString()).isNull()); }
};

VELMORA_LOGIC_TEST_MAIN(UtilsTest)
#include "tst_utils.moc"
