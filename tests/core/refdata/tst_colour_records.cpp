/*
 * Tests TNCarColorModel's hex parsing and its kept colour. colorWithHexString takes six digits
 * after "#", "0x" or nothing, trims white space, and reads each pair up to its first non-hex
 * digit. Short, missing, two-tone and doubly prefixed text give opaque white. rgb() keeps the
 * first colour it reads from hex until setRgb replaces it.
 */
#include "core/refdata/TNCarColorModel.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

class ColourRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void colorWithHexString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        const QColor sample(26, 43, 60);
        const QColor white(255, 255, 255);
        QTest::newRow("# lower case") << u"#1a2b3c"_s << sample;
        QTest::newRow("0x") << u"0x1A2B3C"_s << sample;
        QTest::newRow("bare") << u"1A2B3C"_s << sample;
        QTest::newRow("white space around") << u"  #1A2B3C\n"_s << sample;
        // "1G" stops at G and reads as 1; "G1" in the next row reads as 0.
        QTest::newRow("pair stops at a non-digit") << u"#1G2B3C"_s << QColor(1, 43, 60);
        QTest::newRow("pair starting with a non-digit") << u"#G12B3C"_s << QColor(0, 43, 60);
        QTest::newRow("short") << u"#FFF"_s << white;
        QTest::newRow("missing") << QString() << white;
        QTest::newRow("two-tone") << u"#FF0000/#000000"_s << white;
        QTest::newRow("two #") << u"##1A2B3C"_s << white;
    }

    void colorWithHexString()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const QColor read = TNCarColorModel::colorWithHexString(text);
        QCOMPARE(read.rgb(), colour.rgb());
        // The colour is always fully opaque, white fallback included.
        QCOMPARE(read.alphaF(), 1.0f);
    }

    void rgbIsKeptOnceRead()
    {
        TNCarColorModel record;
        record.hex = u"#FF0000"_s;
        QCOMPARE(record.rgb(), QColor(Qt::red));
        record.hex = u"#0000FF"_s;
        // Changing hex after the first read leaves the kept colour as it was.
        QCOMPARE(record.rgb(), QColor(Qt::red));
        record.setRgb(Qt::green);
        QCOMPARE(record.rgb(), QColor(Qt::green));
    }
};

VELMORA_LOGIC_TEST_MAIN(ColourRecordsTest)
#include "tst_colour_records.moc"
