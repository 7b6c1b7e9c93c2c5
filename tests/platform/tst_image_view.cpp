#include "platform/widgets/ImageDownloader.h"
#include "platform/widgets/ImageView.h"
#include "tests/support/SamplePhotos.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImageReader>
#include <QScopeGuard>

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

QColor tileColor(int n)
{
    return QColor::fromHsv((n * 47) % 360, 200, 200);
}

QFileInfoList cacheFiles()
{
    return QDir(ImageDownloader::shared().cacheDirectory()).entryInfoList(QDir::Files | QDir::Hidden);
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
    QByteArray photo;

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
        server.route(u"/tile/<arg>"_s, [this](int n) {
            ++hits[u"tile %1"_s.arg(n)];
            return QHttpServerResponse("image/png", png(tileColor(n), QSize(10, 10)));
        });
        server.route(u"/photo.jpg"_s, [this] { return QHttpServerResponse("image/jpeg", photo); });
        server.route(u"/refused.jpg"_s, [this] {
            ++hits[u"refused"_s];
            // A progressive JPEG of 20000 x 20000: its decoder would hold 1.2 GB.
            QFile file(QStringLiteral(VELMORA_IMAGE_REPRODUCERS "/jpeg-progressive-claims-20000x20000.jpg"));
            return QHttpServerResponse("image/jpeg", file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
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

    // The disk keeps no more than its budget: the least recently used picture goes first.
    void theDiskKeepsItsBudgetLeastRecentlyUsedFirst()
    {
        ImageDownloader &images = ImageDownloader::shared();
        const auto fileSize = [](int n) { return qint64(png(tileColor(n), QSize(10, 10)).size()); };
        images.setDiskBudget(fileSize(1) + fileSize(3) + fileSize(4));
        const auto restore = qScopeGuard([&images] { images.setDiskBudget(ImageDownloader::defaultDiskBudget); });
        const auto tile = [this](int n) { return url(u"tile/%1"_s.arg(n)); };
        const auto load = [&tile](int n) {
            ImageView view;
            QList<bool> done;
            view.setImageWithURL(tile(n), {}, {}, [&](bool loaded) { done.append(loaded); });
            return QTest::qWaitFor([&done] { return done == QList<bool>{true}; }, 10000);
        };
        QVERIFY(load(1));
        QVERIFY(load(2));
        QVERIFY(load(3));
        images.clearMemory();
        QVERIFY(!cached(tile(1)).isNull()); // read from disk: 1 is now more recent than 2
        QVERIFY(load(4));

        images.clearMemory();
        for (const int kept : {1, 3, 4})
            QVERIFY2(!cached(tile(kept)).isNull(), qPrintable(u"tile %1"_s.arg(kept)));
        QVERIFY(cached(tile(2)).isNull());
        qint64 onDisk = 0;
        for (const QFileInfo &file : cacheFiles())
            onDisk += file.size();
        QCOMPARE(onDisk, images.diskBudget());
        QVERIFY(load(2));
        QCOMPARE(hits.value(u"tile 2"_s), 2);
        QCOMPARE(hits.value(u"tile 1"_s), 1);
    }

    // A photo larger than the app draws any picture is kept on disk at a size that still
    // gives every view what it draws, in fewer bytes.
    void aLargePictureIsKeptAtTheSizeItIsDrawn()
    {
        photo = SamplePhotos::cameraJpeg(QSize(4000, 3000));
        ImageView view;
        QList<bool> done;
        view.setImageWithURL(url(u"photo.jpg"_s), {}, {}, [&](bool loaded) { done.append(loaded); });
        // A large picture's decode takes its time on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(done, QList<bool>{true}, 60000);
        const QFileInfoList files = cacheFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().size() < photo.size() / 2,
                 qPrintable(u"%1 of %2 bytes kept"_s.arg(files.first().size()).arg(photo.size())));
        QCOMPARE(QImageReader(files.first().filePath()).size(), QSize(2048, 1536));

        ImageDownloader::shared().clearMemory();
        QCOMPARE(cached(url(u"photo.jpg"_s)).size(), ImageDownloader::decode(photo, {}).size());
    }

    // A picture refused for what decoding it would cost fails as a failed download does,
    // and the same bytes are not fetched again to be refused again.
    void aRefusedPictureShowsThePlaceholderAndIsFetchedOnce()
    {
        for (int view = 0; view < 3; ++view) {
            ImageView shown;
            shown.resize(100, 75);
            QList<bool> done;
            shown.setImageWithURL(url(u"refused.jpg"_s), solid(Qt::gray), {},
                                  [&](bool loaded) { done.append(loaded); });
            QTRY_COMPARE(done, QList<bool>{false});
            QCOMPARE(colorOf(shown), QColor(Qt::gray));
        }
        QCOMPARE(hits.value(u"refused"_s), 1);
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
