/*
 * Checks that WebView shows a page's text and pictures without running scripts, whether the page
 * comes from an HTML string or a file beside its pictures. A loopback HTTP server answers three
 * paths: a 40×30 red PNG, a stylesheet and a body that is not an image. Each answer bumps its own
 * counter, so the tests can tell which resources the view fetched and how often. initTestCase must
 * run first, because it registers the routes and fixes the port that remote() builds its URLs on.
 * The counters are never reset, so later tests still see what earlier ones fetched.
 */
#include "platform/widgets/WebView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTextBlock>

using namespace Qt::StringLiterals;

// Pages show their text and pictures, local or over http, and run no scripts; nothing
// but a picture is fetched from the network.
class WebViewTest : public QObject
{
    Q_OBJECT

private:
    // One server serves every test function; its routes are registered only once, in initTestCase.
    QHttpServer server;
    quint16 port = 0;
    // Counts requests for pixel.png over the whole run; the first test expects exactly one even
    // though its page names the picture twice.
    int hits = 0;
    // Must stay 0 in every test: no stylesheet may be requested, whether it is linked in a page or
    // asked for through loadResource.
    int styleHits = 0;
    int brokenHits = 0;

    // Builds URLs on the port chosen in initTestCase, so it gives a usable URL only after that has
    // run.
    QString remote(const QString &path) const { return u"http://127.0.0.1:%1/%2"_s.arg(port).arg(path); }

private slots:
    void initTestCase()
    {
        server.route(u"/pixel.png"_s, [this] {
            ++hits;
            QImage red(40, 30, QImage::Format_RGB32);
            red.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            red.save(&buffer, "PNG");
            return QHttpServerResponse("image/png", png);
        });
        server.route(u"/style.css"_s, [this] {
            ++styleHits;
            return QHttpServerResponse("text/css", "p { color: red; }");
        });
        server.route(u"/broken.png"_s, [this] {
            ++brokenHits;
            return QHttpServerResponse("image/png", "not a picture");
        });
        // Port 0 lets the system pick a free port, and listen() returns the one it bound, or 0 if
        // it could not bind.
        port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
    }

    void htmlTextShowsItsPicturesFromTheWeb()
    {
        WebView view;
        view.resize(375, 400);
        view.show();
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        view.loadHTMLString(u"<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body><h1>新车特惠</h1>"
                            "<p>到店有礼</p><img src=\"%2\"><img src=\"%2\"><img src=\"%3\">"
                            "<script>document.write('脚本')</script></body></html>"_s.arg(
                                remote(u"style.css"_s), remote(u"pixel.png"_s), remote(u"broken.png"_s)));
        // The spy is checked without waiting, so didFinishLoad has to fire before loadHTMLString
        // returns; the pictures still arrive later.
        QCOMPARE(finished.size(), 1);
        const QString text = view.toPlainText();
        QVERIFY(text.contains(u"新车特惠"_s));
        QVERIFY(text.contains(u"到店有礼"_s));
        QVERIFY(!text.contains(u"脚本"_s)); // scripts neither run nor show

        // The picture arrives through the downloader, once, and shows at its own size.
        const auto showsRed = [&view] {
            // Counts the pixels that are exactly pure red in a grab of the viewport; two copies of
            // the 40×30 picture give 2 × 1200 = 2400, and the broken picture adds none.
            const QImage shown = view.viewport()->grab().toImage();
            int red = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x)
                    red += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            }
            return red;
        };
        // Polled, because the picture is downloaded asynchronously after the page has already
        // reported that it finished.
        QTRY_COMPARE(showsRed(), 2 * 40 * 30);
        QTRY_COMPARE(brokenHits, 1);
        // Marking every character dirty lays the whole document out again. The unchanged count and
        // the single hit below show that the relayout reuses the downloaded picture instead of
        // fetching it again.
        view.document()->markContentsDirty(0, view.document()->characterCount());
        QCOMPARE(showsRed(), 2 * 40 * 30);
        QCOMPARE(hits, 1);
        QCOMPARE(brokenHits, 1);
        QCOMPARE(styleHits, 0);
    }

    void localPageLoadsWithPicturesBesideIt()
    {
        const QString dir = TestSupport::dataDirectory();
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The picture is saved next to page.html, so the page's relative src "pic.png" can resolve
        // against the page's own directory.
        QVERIFY(picture.save(dir + u"/pic.png"_s));
        QFile page(dir + u"/page.html"_s);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(u"<html><body><p>使用帮助</p><img src=\"pic.png\"></body></html>"_s.toUtf8());
        page.close();

        WebView view;
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        view.loadFileURL(page.fileName());
        QCOMPARE(finished.size(), 1);
        QVERIFY(view.toPlainText().contains(u"使用帮助"_s));
        // A relative image URL asked for after loadFileURL resolves against the loaded file's
        // folder, so a non-null result means pic.png was found.
        QVERIFY(!view.loadResource(QTextDocument::ImageResource, QUrl(u"pic.png"_s)).isNull());
        // Stylesheet resources come back null, and the server's counter below shows that the
        // request never went out.
        QVERIFY(view.loadResource(QTextDocument::StyleSheetResource, QUrl(remote(u"style.css"_s))).isNull());
        QCOMPARE(styleHits, 0);
    }

    void missingPageFails()
    {
        WebView view;
        QSignalSpy failed(&view, &WebView::didFailLoad);
        // The file does not exist; the spy is read at once, so didFailLoad fires before
        // loadFileURL returns.
        view.loadFileURL(TestSupport::dataDirectory() + u"/none.html"_s);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!view.isLoaded());
    }
};

VELMORA_TEST_MAIN(WebViewTest)
#include "tst_web_view.moc"
