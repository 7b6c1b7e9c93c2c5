#include "standin/RequestFramer.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// Small bounds so that each case is short: a 256-byte header block, 10 body bytes, 100 for /upload.
RequestFramer makeFramer()
{
    return RequestFramer(256, [](const QString &path) { return path == u"/upload"_s ? 100 : 10; });
}

struct Verdict
{
    int refusal = 0; // HTTP status, 0 for none
    qint64 completed = 0;
};

// `skipping`: body bytes are passed by their number, the rest of each piece as bytes, as the
// connection does.
Verdict run(const QByteArray &stream, qsizetype piece, bool skipping)
{
    RequestFramer framer = makeFramer();
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        QByteArrayView bytes = QByteArrayView(stream).sliced(at, qMin(piece, stream.size() - at));
        if (skipping) {
            const qsizetype body = qsizetype(qMin<qint64>(bytes.size(), framer.bodyAhead()));
            framer.skipBody(body);
            bytes = bytes.sliced(body);
        }
        if (const auto refusal = framer.feed(bytes))
            return {refusal->httpStatus, framer.completed()};
    }
    return {0, framer.completed()};
}

} // namespace

// The stand-in's reading ahead of its HTTP server: where each request ends, and what it refuses
// before reading it.
class RequestFramerTest : public QObject
{
    Q_OBJECT

private slots:
    void framesAndRefuses_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<qint64>("completed");
        const QByteArray post = "POST /x HTTP/1.1\r\nHost: a\r\n";
        const QByteArray chunked = post + "Transfer-Encoding: chunked\r\n\r\n";

        QTest::newRow("GET") << "GET /images/a.png HTTP/1.1\r\nHost: a\r\n\r\n"_ba << 0 << qint64(1);
        QTest::newRow("POST with its body") << post + "Content-Length: 5\r\n\r\nabcde" << 0 << qint64(1);
        QTest::newRow("two in a row") << post + "Content-Length: 2\r\n\r\nab" + post + "Content-Length: 0\r\n\r\n"
                                      << 0 << qint64(2);
        QTest::newRow("blank lines before") << "\r\n\r\n" + post + "\r\n" << 0 << qint64(1);
        QTest::newRow("header block not ended yet") << post << 0 << qint64(0);
        QTest::newRow("body not ended yet") << post + "Content-Length: 5\r\n\r\nab" << 0 << qint64(0);
        QTest::newRow("the same length twice")
            << post + "Content-Length: 1\r\nContent-Length: 1\r\n\r\nz" << 0 << qint64(1);

        // Bodies over the path's bound, refused from what is declared.
        QTest::newRow("length over the bound") << post + "Content-Length: 11\r\n\r\n" << 413 << qint64(0);
        QTest::newRow("absurd length") << post + "Content-Length: 400000000000\r\n\r\n" << 413 << qint64(0);
        QTest::newRow("upload under its own bound")
            << "POST /upload?a=1 HTTP/1.1\r\nContent-Length: 50\r\n\r\n" + QByteArray(50, 'u') << 0 << qint64(1);
        QTest::newRow("upload over its own bound")
            << "POST /upload HTTP/1.1\r\nContent-Length: 101\r\n\r\n"_ba << 413 << qint64(0);

        // Chunked bodies: refused at the chunk that would pass the bound, before its bytes.
        QTest::newRow("chunked within the bound") << chunked + "3\r\nabc\r\n7;ext=1\r\ndefghij\r\n0\r\n\r\n"
                                                  << 0 << qint64(1);
        QTest::newRow("chunked with trailers") << chunked + "1\r\na\r\n0\r\nX-T: 1\r\n\r\n" << 0 << qint64(1);
        QTest::newRow("chunks passing the bound") << chunked + "6\r\nabcdef\r\n6\r\n" << 413 << qint64(0);
        QTest::newRow("one huge chunk announced") << chunked + "FFFFFFFF\r\n" << 413 << qint64(0);
        QTest::newRow("upload's chunks within its bound")
            << "POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
               "32\r\n"
                + QByteArray(50, 'u') + "\r\n0\r\n\r\n"
            << 0 << qint64(1);

        // Framing it cannot trust.
        QTest::newRow("length not a number") << post + "Content-Length: abc\r\n\r\n" << 400 << qint64(0);
        QTest::newRow("negative length") << post + "Content-Length: -1\r\n\r\n" << 400 << qint64(0);
        QTest::newRow("two lengths") << post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n" << 400 << qint64(0);
        QTest::newRow("other transfer coding") << post + "Transfer-Encoding: gzip\r\n\r\n" << 400 << qint64(0);
        QTest::newRow("chunk size not hexadecimal") << chunked + "zz\r\n" << 400 << qint64(0);
        QTest::newRow("chunk size too long") << chunked + "FFFFFFFFFFFFFFFF\r\n" << 400 << qint64(0);
        QTest::newRow("chunk not ended by a line end") << chunked + "3\r\nabcX\r\n" << 400 << qint64(0);
        QTest::newRow("no request line") << "garbage\r\n\r\n"_ba << 400 << qint64(0);
        QTest::newRow("bare line feeds") << "POST /x HTTP/1.1\nContent-Length: 1\n\nz"_ba << 400 << qint64(0);
        QTest::newRow("a bare line feed among CRLFs") << post + "X-A: 1\nX-B: 2\r\n\r\n" << 400 << qint64(0);
        QTest::newRow("bare line feed after a chunk") << chunked + "1\r\na\n" << 400 << qint64(0);
        QTest::newRow("header without a colon") << post + "Nonsense\r\n\r\n" << 400 << qint64(0);

        // Header blocks over their bound, ended or not.
        QTest::newRow("long header") << post + "X-Pad: " + QByteArray(300, 'p') + "\r\n\r\n" << 431 << qint64(0);
        QTest::newRow("header never ending") << post + QByteArray(300, 'p') << 431 << qint64(0);
        QTest::newRow("long trailers") << chunked + "0\r\nX-Pad: " + QByteArray(300, 'p') << 431 << qint64(0);
    }

    void framesAndRefuses()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, refusal);
        QFETCH(qint64, completed);
        // However the bytes are cut up on the way, and whether body bytes are seen or only
        // counted, the verdict is the same.
        for (const bool skipping : {false, true}) {
            for (const qsizetype piece : {stream.size(), qsizetype(7), qsizetype(1)}) {
                const Verdict verdict = run(stream, qMax<qsizetype>(piece, 1), skipping);
                QCOMPARE(verdict.refusal, refusal);
                QCOMPARE(verdict.completed, completed);
            }
        }
    }
};

VELMORA_LOGIC_TEST_MAIN(RequestFramerTest)
#include "tst_request_framer.moc"
