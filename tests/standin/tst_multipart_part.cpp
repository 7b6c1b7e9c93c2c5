/*
 * Checks MultipartPart::parse against small form-data bodies split on the boundary b0. A
 * well-formed body yields one entry per part with its name, optional file name, content type and
 * bytes. A content type that is not multipart, or has no boundary, yields no parts. A body cut
 * short yields only the parts already closed by a delimiter.
 */
#include "standin/MultipartPart.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

class MultipartPartTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesEachPart()
    {
        // The photo's bytes hold a blank line of their own, so a part's headers end at its first
        // blank line and its body runs up to the CRLF before the next delimiter.
        const QByteArray body = "--b0\r\n"
                                "Content-Disposition: form-data; name=\"mobileNo\"\r\n\r\n"
                                "13812345678\r\n"
                                "--b0\r\n"
                                "Content-Disposition: form-data; name=\"photo\"; filename=\"a.jpg\"\r\n"
                                "Content-Type: image/jpeg\r\n\r\n"
                                "\xFF\xD8\r\n\r\nbinary\r\n"
                                "--b0--\r\n";
        // The boundary is quoted here and bare in the truncated test, and both forms must match
        // the bare delimiter in the body.
        const QList<MultipartPart> parts = MultipartPart::parse(body, "multipart/form-data; boundary=\"b0\"");
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).name, u"mobileNo"_s);
        QVERIFY(!parts.at(0).hasFileName);
        QVERIFY(parts.at(0).contentType.isEmpty());
        QCOMPARE(parts.at(0).body, "13812345678"_ba);
        QCOMPARE(parts.at(1).name, u"photo"_s);
        QVERIFY(parts.at(1).hasFileName);
        QCOMPARE(parts.at(1).fileName, u"a.jpg"_s);
        QCOMPARE(parts.at(1).contentType, "image/jpeg"_ba);
        QCOMPARE(parts.at(1).body, "\xFF\xD8\r\n\r\nbinary"_ba);
    }

    void nothingWithoutAMultipartType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("json") << "application/json"_ba;
        QTest::newRow("no boundary") << "multipart/form-data"_ba;
        QTest::newRow("none") << QByteArray();
    }

    void nothingWithoutAMultipartType()
    {
        QFETCH(QByteArray, contentType);
        // The body is well-formed for boundary b0, so an empty result can come only from the
        // content type.
        QVERIFY(MultipartPart::parse("--b0\r\n\r\nx\r\n--b0--\r\n", contentType).isEmpty());
    }

    void truncatedBodyKeepsTheCompleteParts()
    {
        const QByteArray body = "--b0\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b0\r\n"
                                "Content-Disposition: form-data; name=\"b\"\r\n\r\n2";
        const QList<MultipartPart> parts = MultipartPart::parse(body, "multipart/form-data; boundary=b0");
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.at(0).name, u"a"_s);
    }
};

VELMORA_TEST_MAIN(MultipartPartTest)
#include "tst_multipart_part.moc"
