#include "platform/widgets/WebView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTextBlock>

using namespace Qt::StringLiterals;

// Pages show their text and local pictures, and never reach the network or run scripts.
class WebViewTest : public QObject
{
    Q_OBJECT

private:
    QHttpServer server;
    quint16 port = 0;
    int hits = 0;

private slots:
    void initTestCase()
    {
        server.route(u"/pixel.png"_s, [this] {
            ++hits;
            return QHttpServerResponse("image/png", QByteArray());
        });
        port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
    }

    void htmlTextShowsWithoutRemoteLoads()
    {
        WebView view;
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        const QString remote = u"http://127.0.0.1:%1/pixel.png"_s.arg(port);
        view.loadHTMLString(u"<h1>新车特惠</h1><p>到店有礼</p><img src=\"%1\"><script>document.write('脚本')</script>"_s.arg(remote));
        QCOMPARE(finished.size(), 1);
        const QString text = view.toPlainText();
        QVERIFY(text.contains(u"新车特惠"_s));
        QVERIFY(text.contains(u"到店有礼"_s));
        QVERIFY(!text.contains(u"脚本"_s)); // scripts neither run nor show
        QVERIFY(view.loadResource(QTextDocument::ImageResource, QUrl(remote)).isNull());
        QCOMPARE(hits, 0);
    }

    void localPageLoadsWithPicturesBesideIt()
    {
        const QString dir = TestSupport::dataDirectory();
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::green);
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
        QVERIFY(!view.loadResource(QTextDocument::ImageResource, QUrl(u"pic.png"_s)).isNull());
        QVERIFY(view.loadResource(QTextDocument::ImageResource, QUrl(u"http://127.0.0.1:%1/pixel.png"_s.arg(port))).isNull());
        QCOMPARE(hits, 0);
    }

    void missingPageFails()
    {
        WebView view;
        QSignalSpy failed(&view, &WebView::didFailLoad);
        view.loadFileURL(TestSupport::dataDirectory() + u"/none.html"_s);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!view.isLoaded());
    }
};

VELMORA_TEST_MAIN(WebViewTest)
#include "tst_web_view.moc"
