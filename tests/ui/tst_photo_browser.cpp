/*
 * Checks the full-screen photo browser: paging that wraps at both ends across three pages, the
 * count display types, refusal of out-of-range indices, fading in once the first image arrives
 * while the doughnut shows progress, what the window really shows, double-tap zoom and single-tap
 * close, saving to the album, and closing during a load or a save. init installs a FakeLoader as
 * the shared loader and shows a fresh window; cleanup destroys the window before removing the
 * loader. The loader answers cache lookups from its map and keeps each load pending until the test
 * calls progress or finish, so the test decides when and in what order images arrive. cachePhotos
 * fills the cache first so a browser has its images at once.
 */
#include "platform/base/Paths.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/DoughnutChart.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"
#include "ui/LYPhoto.h"
#include "ui/LYPhotoBrowser.h"
#include "ui/LYPhotoLoader.h"
#include "ui/LYZoomingImageView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

// The image cache and downloader as the test scripts them.
class FakeLoader : public LYPhotoLoader
{
public:
    // A pending load; the QPointer lets the loader see when the requesting object has been
    // destroyed.
    struct Load
    {
        QString url;
        QPointer<QObject> context;
        Progress progress;
        Completion done;
    };
    QHash<QString, QImage> cache;
    QList<Load> loads;

    QImage cachedImage(const QString &url) override { return cache.value(url); }
    void load(const QString &url, QObject *context, Progress progress, Completion done) override
    {
        loads.append({url, context, std::move(progress), std::move(done)});
    }
    // Passes progress to every pending load of the url whose context is still alive; the loads
    // stay pending.
    void progress(const QString &url, qint64 received, qint64 expected)
    {
        for (const Load &load : std::as_const(loads)) {
            if (load.url == url && load.context)
                load.progress(received, expected);
        }
    }
    // Copies and clears the list before calling back, so a callback that starts a new load appends
    // to the fresh list. Loads for other urls are put back, and each matching load is removed;
    // those whose context is gone are dropped without a call.
    void finish(const QString &url, const QImage &image)
    {
        const QList<Load> pending = loads;
        loads.clear();
        for (const Load &load : pending) {
            if (load.url != url)
                loads.append(load);
            else if (load.context)
                load.done(image);
        }
    }
};

// A single-colour RGB32 image, so one pixel identifies it.
QImage solidImage(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A distinct url per index; it is the key for both the cache and the pending loads.
QString urlOf(int index)
{
    return u"http://127.0.0.1:8080/images/car%1.jpg"_s.arg(index);
}

LYPhotoBrowser::Photos makePhotos(int count)
{
    LYPhotoBrowser::Photos photos;
    for (int i = 0; i < count; ++i)
        photos.append(LYPhoto::photoWithImageView(nullptr, QImage(), urlOf(i)));
    return photos;
}

} // namespace

class PhotoBrowserTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;
    std::shared_ptr<FakeLoader> loader;

    // Photo i is cached as a 750 × 500 image of its own shade.
    void cachePhotos(int count)
    {
        for (int i = 0; i < count; ++i)
            loader->cache.insert(urlOf(i), solidImage(750, 500, QColor(20 * i, 100, 200)));
    }

    // A horizontal drag at y 300: press, four even moves, release. From 300 to 60 the moves go
    // 240, 180, 120, 60.
    void swipe(int fromX, int toX)
    {
        QWindow *handle = window->windowHandle();
        const int y = 300;
        QTest::mousePress(handle, Qt::LeftButton, {}, {fromX, y});
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(handle, {fromX + (toX - fromX) * step / 4, y});
        QTest::mouseRelease(handle, Qt::LeftButton, {}, {toX, y});
    }
    void swipeToNext() { swipe(300, 60); }
    void swipeToPrevious() { swipe(60, 300); }

    // Which photo each page shows, by index in `photos`: previous, current, next.
    static QList<qsizetype> shownPhotos(const LYPhotoBrowser *browser)
    {
        QList<qsizetype> shown;
        for (const LYZoomingImageView *page : browser->pages())
            shown.append(browser->photos().indexOf(page->photo()));
        return shown;
    }

private slots:
    void init()
    {
        Animations::setEnabled(false);
        loader = std::make_shared<FakeLoader>();
        LYPhotoLoader::setShared(loader);
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
    }

    void cleanup()
    {
        window.reset();
        LYPhotoLoader::setShared(nullptr);
    }

    void pagesWrapAroundBothEnds()
    {
        cachePhotos(5);
        // Browsers are parented to the window and fill it.
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(makePhotos(5), 0, LYPhotoBrowserCountTypeCountLabel);
        QVERIFY(browser);
        QCOMPARE(browser->parentWidget(), window.get());
        QCOMPARE(browser->geometry(), window->rect());
        // Fully opaque at once because photo 0 was cached.
        QCOMPARE(browser->alpha(), 1.0);
        // Starting at 0, the previous page wraps to the last photo, 4.
        QCOMPARE(shownPhotos(browser), QList<qsizetype>({4, 0, 1}));
        QCOMPARE(browser->countLabel()->text(), u"1/5"_s);
        QCOMPARE(browser->pages().at(1)->image(), loader->cache.value(urlOf(0)));

        swipeToPrevious();
        QCOMPARE(browser->currentPage(), 4);
        QCOMPARE(shownPhotos(browser), QList<qsizetype>({3, 4, 0}));
        QCOMPARE(browser->countLabel()->text(), u"5/5"_s);
        QCOMPARE(browser->pageController()->currentPage(), 4);
        // After each page change the view is recentred on the middle of its three pages, one page
        // width in.
        QCOMPARE(browser->contentOffset(), 375.0);
        QVERIFY(!browser->isScroll());

        swipeToNext();
        QCOMPARE(browser->currentPage(), 0);
        QCOMPARE(browser->countLabel()->text(), u"1/5"_s);
        // Four more swipes from 0 reach photo 4; the next one wraps back to 0.
        for (int i = 0; i < 4; ++i)
            swipeToNext();
        QCOMPARE(browser->countLabel()->text(), u"5/5"_s);
        swipeToNext();
        QCOMPARE(browser->currentPage(), 0);
        QCOMPARE(browser->countLabel()->text(), u"1/5"_s);
        QCOMPARE(browser->pages().at(1)->image(), loader->cache.value(urlOf(0)));

        // A short drag springs back.
        swipe(200, 150);
        QCOMPARE(browser->currentPage(), 0);
        QCOMPARE(browser->contentOffset(), 375.0);
    }

    void countTypes_data()
    {
        QTest::addColumn<unsigned>("countType");
        QTest::addColumn<bool>("dots");
        QTest::addColumn<bool>("label");
        // Count types 0, 1 and 2 show nothing, dots and the label; any other value shows dots.
        QTest::newRow("none") << 0u << false << false;
        QTest::newRow("dots") << 1u << true << false;
        QTest::newRow("label") << 2u << false << true;
        QTest::newRow("unknown shows dots") << 3u << true << false;
    }

    void countTypes()
    {
        QFETCH(unsigned, countType);
        QFETCH(bool, dots);
        QFETCH(bool, label);
        cachePhotos(5);
        // Starting at index 2, the label reads 3/5 even when hidden, as it is one-based.
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(makePhotos(5), 2, LYPhotoBrowserCountType(countType));
        QCOMPARE(browser->pageController()->isVisible(), dots);
        QCOMPARE(browser->countLabel()->isVisible(), label);
        QCOMPARE(browser->pageController()->numberOfPages(), 5);
        QCOMPARE(browser->pageController()->currentPage(), 2);
        QCOMPARE(browser->countLabel()->text(), u"3/5"_s);
    }

    void onePhotoDoesNotPage()
    {
        cachePhotos(1);
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(makePhotos(1), 0, LYPhotoBrowserCountTypePageControl);
        // A single photo fills all three pages, shows zero dots, and swiping leaves it in place.
        QCOMPARE(shownPhotos(browser), QList<qsizetype>({0, 0, 0}));
        QCOMPARE(browser->pageController()->numberOfPages(), 0);
        swipeToNext();
        swipeToPrevious();
        QCOMPARE(browser->currentPage(), 0);
        QCOMPARE(browser->contentOffset(), 375.0);
        QCOMPARE(browser->countLabel()->text(), u"1/1"_s);
    }

    void twoPhotosSwapEitherWay()
    {
        cachePhotos(2);
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(makePhotos(2), 0, LYPhotoBrowserCountTypeCountLabel);
        // With two photos, both neighbours are the other photo.
        QCOMPARE(shownPhotos(browser), QList<qsizetype>({1, 0, 1}));
        swipeToNext();
        QCOMPARE(browser->countLabel()->text(), u"2/2"_s);
        swipeToNext();
        QCOMPARE(browser->countLabel()->text(), u"1/2"_s);
        swipeToPrevious();
        QCOMPARE(browser->countLabel()->text(), u"2/2"_s);
        QCOMPARE(shownPhotos(browser), QList<qsizetype>({0, 1, 0}));
    }

    void indexOutsideThePhotosIsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("one past the end") << 5 << 5;
        QTest::newRow("far past the end") << 3 << 100;
        QTest::newRow("negative") << 5 << -1;
        QTest::newRow("empty list") << 0 << 0;
    }

    void indexOutsideThePhotosIsRefused()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        cachePhotos(count);
        // A refused index returns null and leaves no browser behind.
        QCOMPARE(LYPhotoBrowser::showPhotos(makePhotos(count), index, LYPhotoBrowserCountTypePageControl), nullptr);
        QVERIFY(!window->findChild<LYPhotoBrowser *>());

        // A browser built directly deletes itself later when openPhotos refuses, and requests no
        // loads.
        QPointer<LYPhotoBrowser> browser = new LYPhotoBrowser(window.get());
        QVERIFY(!browser->openPhotos(makePhotos(count), index, LYPhotoBrowserCountTypePageControl));
        QTRY_VERIFY(browser.isNull());
        QVERIFY(loader->loads.isEmpty());
    }

    void fadesInWhenTheFirstImageArrives()
    {
        // Nothing is cached, so each of the three pages requests a load.
        const LYPhotoBrowser::Photos photos = makePhotos(3);
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(photos, 0, LYPhotoBrowserCountTypePageControl);
        // Nothing to show yet: transparent, and touches reach the screen below.
        QCOMPARE(browser->alpha(), 0.0);
        QVERIFY(browser->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(loader->loads.size(), 3);
        QVERIFY(browser->percentageDoughnut()->isHidden());

        // Only the current photo's progress shows in the doughnut.
        loader->progress(urlOf(0), 250, 1000);
        QVERIFY(browser->percentageDoughnut()->isVisible());
        // 250 of 1000 gives 0.25, shown to one decimal as 25.0%.
        QCOMPARE(browser->percentageDoughnut()->percentage(), 0.25);
        QCOMPARE(browser->percentageDoughnut()->percentageText(), u"25.0%"_s);
        // Progress for a photo that is not current hides the doughnut.
        loader->progress(urlOf(1), 10, 20);
        QVERIFY(browser->percentageDoughnut()->isHidden());
        loader->progress(urlOf(0), 500, 1000);
        QVERIFY(browser->percentageDoughnut()->isVisible());
        // An expected size of 0 is ignored, so the percentage stays 0.5.
        loader->progress(urlOf(0), 10, 0); // no expected size: not reported
        QCOMPARE(browser->percentageDoughnut()->percentage(), 0.5);

        // A failed neighbour leaves the browser as it was.
        loader->finish(urlOf(1), QImage());
        QVERIFY(browser->percentageDoughnut()->isHidden());
        QCOMPARE(browser->alpha(), 0.0);

        Animations::setEnabled(true);
        const QImage image = solidImage(500, 1000, Qt::darkGreen);
        loader->finish(urlOf(0), image);
        LYZoomingImageView *page = browser->pages().at(1);
        QCOMPARE(page->image(), image);
        // The arriving image is also stored in the photo object.
        QCOMPARE(photos.at(0)->image(), image);
        QVERIFY(page->isScroll());
        // The image grows from the centre while the browser fades in.
        QCOMPARE(page->originalZoomScaleFrame(), QRectF(137.5, 283.5, 100, 100));
        QVERIFY(browser->alpha() < 1.0);
        QTRY_COMPARE(browser->alpha(), 1.0);
        QVERIFY(!browser->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A tall image fills the height: 333.5 wide, centred.
        QTRY_COMPARE(page->zoomImageView()->geometry(), QRectF(20.75, 0, 333.5, 667).toRect());
        // The maximum zoom is the scale that makes the image fill the width, computed in float.
        QCOMPARE(page->maximumZoomScale(), double(375.0f / 333.5f));
    }

    // What the window shows once the fade-in is over: the whole browser over the screen,
    // read from the window's own backing image rather than a fresh rendering.
    void theWindowShowsTheWholeBrowserAfterFadingIn()
    {
        // A navigation bar titled 车辆详情 gives the window non-black pixels at (20, 20) before the
        // browser opens.
        auto *nav = new NavigationController(new Screen);
        window->setRootViewController(nav);
        nav->topViewController()->setTitle(u"车辆详情"_s);
        QCoreApplication::processEvents();
        // Events are processed first so pending paints reach the window before it is grabbed.
        const auto shown = [this] {
            QCoreApplication::processEvents();
            return window->screen()->grabWindow(window->winId()).toImage();
        };
        const QPoint inBar(20, 20);
        QVERIFY(shown().pixelColor(inBar) != QColor(Qt::black));

        Animations::setEnabled(true);
        const LYPhotoBrowser::Photos photos = makePhotos(3);
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(photos, 0, LYPhotoBrowserCountTypePageControl);
        loader->finish(urlOf(0), solidImage(750, 500, Qt::red));
        QTRY_COMPARE(browser->alpha(), 1.0);
        // The bar is covered by the black backdrop, the photo is there, and so are the dots
        // and the save button.
        QTRY_COMPARE(shown().pixelColor(inBar), QColor(Qt::black));
        const QImage image = shown();
        // The 750 × 500 red image scales to 375 × 250, centred, so it covers (187, 333).
        QCOMPARE(image.pixelColor(187, 333), QColor(Qt::red));
        const QRect dots = browser->pageController()->geometry();
        bool dotShown = false;
        // Any non-black pixel along the dots' middle row counts as a drawn dot.
        for (int x = dots.left(); x <= dots.right() && !dotShown; ++x)
            dotShown = image.pixelColor(x, dots.center().y()) != QColor(Qt::black);
        QVERIFY(dotShown);
        QVERIFY(image.pixelColor(browser->saveButton()->geometry().center()) != QColor(Qt::black));
    }

    void doubleTapZoomsAndSingleTapCloses()
    {
        cachePhotos(3);
        QPointer<LYPhotoBrowser> browser =
            LYPhotoBrowser::showPhotos(makePhotos(3), 1, LYPhotoBrowserCountTypePageControl);
        QPointer<LYZoomingImageView> page = browser->pages().at(1);
        // A wide image fits the width: 375 × 250, centred on the height.
        QCOMPARE(page->zoomImageView()->geometry(), QRectF(0, 208.5, 375, 250).toRect());
        const double maximum = page->maximumZoomScale();
        // The maximum makes the 250-high image fill the height: 667 / 250 = 2.668.
        QVERIFY(qAbs(maximum - 667.0 / 250.0) < 1e-4);

        // Zoomed around the tapped point: near the right edge, the photo's right edge stays on the page's.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, {330, 300});
        // Double tap zooms to halfway between 1 and the maximum: (2.668 + 1) / 2 = 1.834, about
        // 688 points wide.
        QCOMPARE(page->zoomScale(), (maximum + 1.0) / 2.0);
        QCOMPARE(page->zoomImageView()->width(), qRound(375 * page->zoomScale()));
        // With the right edge held at 374, the left edge is near 374 − 688 + 1 = −313.
        QVERIFY(page->zoomImageView()->geometry().left() < -300);
        QVERIFY(qAbs(page->zoomImageView()->geometry().right() - 374) <= 1);
        QCOMPARE(page->zoomImageView()->geometry().center().y(), 333);
        // Zoomed, a drag pans the photo instead of paging.
        swipeToNext();
        QCOMPARE(browser->currentPage(), 1);
        // A double tap when zoomed returns to scale 1 and the fitted frame.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, {100, 300});
        QCOMPARE(page->zoomScale(), 1.0);
        QCOMPARE(page->zoomImageView()->geometry(), QRectF(0, 208.5, 375, 250).toRect());

        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, {200, 300});
        QVERIFY(page->zoomScale() > 1.0);
        // The single tap signal comes later than the click, so the spy waits for it.
        QSignalSpy tapped(page.data(), &LYZoomingImageView::singleTapped);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, {200, 300});
        QVERIFY(tapped.wait());
        // Closing shrinks the photo back to where it grew from and fades the browser out.
        QVERIFY(page);
        QCOMPARE(page->zoomScale(), 1.0);
        QCOMPARE(page->zoomImageView()->geometry(), page->originalZoomScaleFrame().toRect());
        QCOMPARE(browser->alpha(), 0.0);
        QTRY_VERIFY(browser.isNull());
    }

    void savingTellsTheOutcome_data()
    {
        QTest::addColumn<bool>("hasImage");
        QTest::addColumn<bool>("albumWritable");
        QTest::addColumn<QString>("message");
        // Saving fails when the album folder cannot be created or when no image is shown yet.
        QTest::newRow("saved") << true << true << u"保存成功"_s;
        QTest::newRow("album cannot be written") << true << false << u"保存失败"_s;
        QTest::newRow("no image yet") << false << true << u"保存失败"_s;
    }

    void savingTellsTheOutcome()
    {
        QFETCH(bool, hasImage);
        QFETCH(bool, albumWritable);
        QFETCH(QString, message);
        // Removed both as a folder and as a file, so each row starts without the album.
        const QString pictures = QDir(Paths::dataDirectory()).filePath(u"Pictures"_s);
        QDir(pictures).removeRecursively();
        QFile::remove(pictures);
        if (!albumWritable) {
            // A file where the album's folder should be.
            QFile blocker(pictures);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        if (hasImage)
            cachePhotos(2);
        LYPhotoBrowser *browser = LYPhotoBrowser::showPhotos(makePhotos(2), 1, LYPhotoBrowserCountTypePageControl);
        if (!hasImage) {
            // The browser is invisible without an image; its button is pressed directly.
            browser->saveCurrentImage();
        } else {
            QPushButton *save = browser->saveButton();
            QCOMPARE(save->text(), u"保存"_s);
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, save->geometry().center());
        }
        // The outcome arrives later, so the label is polled.
        QTRY_COMPARE(browser->maskViewLabel()->text(), message);
        const QStringList saved = QDir(pictures).entryList({u"*.png"_s}, QDir::Files);
        QCOMPARE(saved.size(), message == u"保存成功"_s ? 1 : 0);
        if (!saved.isEmpty())
            QCOMPARE(QImage(QDir(pictures).filePath(saved.first())).pixelColor(0, 0),
                     loader->cache.value(urlOf(1)).pixelColor(0, 0));
        // Removes the blocker file when one was made; a saved album folder is left behind.
        QFile::remove(pictures);
    }

    // Closed while its photo downloads and while a save runs: nothing comes back into it.
    void closedWhileLoadingOrSaving()
    {
        const QString pictures = QDir(Paths::dataDirectory()).filePath(u"Pictures"_s);
        QDir(pictures).removeRecursively();
        // Only photo 1 is cached, so loads stay pending for photos 0 and 2.
        loader->cache.insert(urlOf(1), solidImage(750, 500, Qt::red));
        QPointer<LYPhotoBrowser> browser =
            LYPhotoBrowser::showPhotos(makePhotos(3), 1, LYPhotoBrowserCountTypeCountLabel);
        QVERIFY(browser);
        QVERIFY(!loader->loads.isEmpty());
        // A save is started and the browser deleted straight away.
        browser->saveCurrentImage();
        delete browser;

        // These callbacks must not reach the deleted browser; FakeLoader only calls back while a
        // load's context is still alive.
        loader->progress(urlOf(0), 10, 100);
        loader->finish(urlOf(0), solidImage(10, 10, Qt::blue));
        loader->finish(urlOf(2), solidImage(10, 10, Qt::blue));
        // The save still ends on its own thread; its answer finds no browser.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // The save still completes and writes exactly one file.
        QCOMPARE(QDir(pictures).entryList({u"*.png"_s}, QDir::Files).size(), 1);
    }
};

VELMORA_TEST_MAIN(PhotoBrowserTest)
#include "tst_photo_browser.moc"
