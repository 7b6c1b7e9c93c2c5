#include "platform/widgets/ImageDownloader.h"
#include "platform/widgets/ImageView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>

using namespace Qt::StringLiterals;

namespace {

QByteArray png(const QColor &color, const QSize &size = QSize(4, 3))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QPixmap solid(const QColor &color)
{
    QPixmap pixmap(2, 2);
    pixmap.fill(color);
    return pixmap;
}

QColor colorOf(const ImageView &view)
{
    return view.image().toImage().pixelColor(0, 0);
}

} // namespace

// Images come from http(s) into a view over a placeholder, and are cached in memory and on disk.
class ImageViewTest : public QObject
{
    Q_OBJECT

private:
    QHttpServer server;
    quint16 port = 0;
    QHash<QString, int> hits;

    QUrl url(const QString &path) const { return QUrl(u"http://127.0.0.1:%1/%2"_s.arg(port).arg(path)); }

private slots:
    void initTestCase()
    {
        server.route(u"/red.png"_s, [this] {
            ++hits[u"red"_s];
            return QHttpServerResponse("image/png", png(Qt::red));
        });
        server.route(u"/blue.png"_s, [this] {
            ++hits[u"blue"_s];
            return QHttpServerResponse("image/png", png(Qt::blue));
        });
        server.route(u"/text"_s, [] { return QHttpServerResponse("text/plain", QByteArray("not an image")); });
        port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
    }

    void init()
    {
        hits.clear();
        ImageDownloader::shared().clearMemory();
        ImageDownloader::shared().clearDisk();
    }

    void placeholderFirstThenTheImageThenTheCaches()
    {
        ImageView view;
        QList<bool> done;
        view.setImageWithURL(url(u"red.png"_s), solid(Qt::gray), {}, [&](bool loaded) { done.append(loaded); });
        QCOMPARE(colorOf(view), QColor(Qt::gray));
        QTRY_COMPARE(done, QList<bool>{true});
        QCOMPARE(colorOf(view), QColor(Qt::red));
        QCOMPARE(view.image().size(), QSize(4, 3));

        // A second view of the same address: from memory, then, once memory is cleared, from disk.
        ImageView again;
        done.clear();
        again.setImageWithURL(url(u"red.png"_s), solid(Qt::gray), {}, [&](bool loaded) { done.append(loaded); });
        QTRY_COMPARE(done, QList<bool>{true});
        ImageDownloader::shared().clearMemory();
        QCOMPARE(ImageDownloader::shared().cachedImage(url(u"red.png"_s)).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(hits.value(u"red"_s), 1);
    }

    void failuresKeepThePlaceholder_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<bool>("reachesServer");
        QTest::newRow("not found") << QUrl(u"/missing.png"_s) << true;
        QTest::newRow("not an image") << QUrl(u"/text"_s) << true;
        QTest::newRow("file scheme") << QUrl(u"file:///etc/hostname"_s) << false;
        QTest::newRow("ftp scheme") << QUrl(u"ftp://127.0.0.1/red.png"_s) << false;
        QTest::newRow("empty") << QUrl() << false;
    }

    void failuresKeepThePlaceholder()
    {
        QFETCH(QUrl, address);
        const QUrl target = address.isRelative() && !address.isEmpty() ? url(address.path().mid(1)) : address;
        ImageView view;
        QList<bool> done;
        view.setImageWithURL(target, solid(Qt::gray), {}, [&](bool loaded) { done.append(loaded); });
        QTRY_COMPARE(done, QList<bool>{false});
        QCOMPARE(colorOf(view), QColor(Qt::gray));
    }

    void aLaterAddressWins()
    {
        ImageView view;
        QList<bool> done;
        view.setImageWithURL(url(u"red.png"_s), {}, {}, [&](bool loaded) { done.append(loaded); });
        view.setImageWithURL(url(u"blue.png"_s), {}, {}, [&](bool loaded) { done.append(loaded); });
        QTRY_COMPARE(done, QList<bool>{true});
        QCOMPARE(colorOf(view), QColor(Qt::blue));
        QCOMPARE(view.imageURL(), url(u"blue.png"_s));
        // The first download still fills the cache for whoever asks next.
        QTRY_VERIFY(!ImageDownloader::shared().cachedImage(url(u"red.png"_s)).isNull());
    }

    void aViewGoneBeforeTheImageGetsNothing()
    {
        auto *view = new ImageView;
        bool called = false;
        view->setImageWithURL(url(u"blue.png"_s), {}, {}, [&](bool) { called = true; });
        delete view;
        QTRY_VERIFY(!ImageDownloader::shared().cachedImage(url(u"blue.png"_s)).isNull());
        QVERIFY(!called);
    }
};

VELMORA_TEST_MAIN(ImageViewTest)
#include "tst_image_view.moc"
