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

// What the memory and disk caches hold for `url`, once they have answered.
QImage cached(const QUrl &url)
{
    QObject context;
    std::optional<QImage> answer;
    ImageDownloader::shared().cachedImage(url, &context, [&](const QImage &image, const QString &) { answer = image; });
    return QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000) ? *answer : QImage();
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
        server.route(u"/wide.png"_s, [] { return QHttpServerResponse("image/png", png(Qt::green, QSize(40, 30))); });
        for (const char *name : {"cyan", "magenta", "yellow"}) {
            const QColor color = QColor::fromString(QLatin1String(name));
            server.route(u"/%1.png"_s.arg(QLatin1String(name)),
                         [color] { return QHttpServerResponse("image/png", png(color, QSize(10, 10))); });
        }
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
        QCOMPARE(cached(url(u"red.png"_s)).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(hits.value(u"red"_s), 1);
    }

    // A picture on disk takes longer than a frame to decode: asking for it never decodes it
    // on the main thread; it comes later, from a worker, and stays in memory from then on.
    void aPictureOnDiskIsDecodedOnAWorker()
    {
        ImageDownloader &images = ImageDownloader::shared();
        ImageView view;
        QList<bool> done;
        view.setImageWithURL(url(u"blue.png"_s), {}, {}, [&](bool loaded) { done.append(loaded); });
        QTRY_COMPARE(done, QList<bool>{true});
        images.clearMemory();
        QVERIFY(images.memoryImage(url(u"blue.png"_s)).isNull());

        QObject context;
        std::optional<QImage> answer;
        images.cachedImage(url(u"blue.png"_s), &context, [&](const QImage &image, const QString &) { answer = image; });
        QVERIFY(!answer.has_value());
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(answer->pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(images.memoryImage(url(u"blue.png"_s)).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(hits.value(u"blue"_s), 1);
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
        QTRY_VERIFY(!cached(url(u"red.png"_s)).isNull());
    }

    // A reused row given its own picture, or none, while the previous row's picture is
    // still on its way keeps what it was given when that download ends.
    void aPictureGivenWhileLoadingWins_data()
    {
        QTest::addColumn<QPixmap>("given");
        QTest::newRow("default picture") << solid(Qt::gray);
        QTest::newRow("no picture") << QPixmap();
    }

    void aPictureGivenWhileLoadingWins()
    {
        QFETCH(QPixmap, given);
        ImageView view;
        bool called = false;
        view.setImageWithURL(url(u"red.png"_s), {}, {}, [&](bool) { called = true; });
        view.setImage(given);
        QVERIFY(view.imageURL().isEmpty());
        // Another view waits for the same download: once it has the picture, so would the first.
        ImageView other;
        bool otherLoaded = false;
        other.setImageWithURL(url(u"red.png"_s), {}, {}, [&](bool loaded) { otherLoaded = loaded; });
        QTRY_VERIFY(otherLoaded);
        QVERIFY(!called);
        QCOMPARE(view.image().isNull(), given.isNull());
        if (!given.isNull())
            QCOMPARE(colorOf(view), QColor(Qt::gray));
    }

    // A view given its size gets the image only as large as it covers the view; the
    // whole image stays at hand for whoever asks for it.
    void aSizedViewGetsItsSize()
    {
        ImageView view;
        view.setContentMode(ImageView::ContentMode::AspectFill);
        view.resize(10, 10);
        QList<bool> done;
        view.setImageWithURL(url(u"wide.png"_s), {}, {}, [&](bool loaded) { done.append(loaded); });
        QTRY_COMPARE(done, QList<bool>{true});
        QCOMPARE(view.image().size(), QSize(13, 10));
        QCOMPARE(cached(url(u"wide.png"_s)).size(), QSize(40, 30));
    }

    // Decoded images stay within the memory budget; the least recently used go first.
    void memoryKeepsTheRecentlyUsedWithinItsBudget()
    {
        ImageDownloader &images = ImageDownloader::shared();
        const qsizetype budget = images.memoryBudget();
        images.setMemoryBudget(2 * 10 * 10 * 4); // two of the 10x10 images
        const auto load = [this](const QString &name) {
            ImageView view;
            QList<bool> done;
            view.setImageWithURL(url(name), {}, {}, [&](bool loaded) { done.append(loaded); });
            return QTest::qWaitFor([&done] { return done == QList<bool>{true}; }, 10000);
        };
        QVERIFY(load(u"cyan.png"_s));
        QVERIFY(load(u"magenta.png"_s));
        QVERIFY(!cached(url(u"cyan.png"_s)).isNull()); // cyan is now the more recent
        QVERIFY(load(u"yellow.png"_s));
        QCOMPARE(images.memoryInUse(), 2 * 10 * 10 * 4);

        images.clearDisk(); // what is left is in memory only
        QVERIFY(!cached(url(u"cyan.png"_s)).isNull());
        QVERIFY(!cached(url(u"yellow.png"_s)).isNull());
        QVERIFY(cached(url(u"magenta.png"_s)).isNull());
        images.setMemoryBudget(budget);
    }

    void aViewGoneBeforeTheImageGetsNothing()
    {
        auto *view = new ImageView;
        bool called = false;
        view->setImageWithURL(url(u"blue.png"_s), {}, {}, [&](bool) { called = true; });
        delete view;
        QTRY_VERIFY(!cached(url(u"blue.png"_s)).isNull());
        QVERIFY(!called);
    }
};

VELMORA_TEST_MAIN(ImageViewTest)
#include "tst_image_view.moc"
