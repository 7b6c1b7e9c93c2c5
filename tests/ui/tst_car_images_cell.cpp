/*
 * Widget tests for the car images cell: a carousel of thumbnails sized to the cell, and a tap that
 * opens the photo browser at the carousel's page. init installs a fresh PendingPhotos as the
 * shared loader and shows a new window. The cell is made a child of that window, and cleanup
 * destroys the window and its cells before removing the loader. The loader only records requests,
 * so the browser's full-size photos never arrive and each test can count what was asked for.
 */
#include "platform/widgets/Carousel.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"
#include "ui/CICarImagesCell.h"
#include "ui/LYPhoto.h"
#include "ui/LYPhotoBrowser.h"
#include "ui/LYPhotoLoader.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The browser's full-size photos are never at hand; their downloads stay pending.
class PendingPhotos : public LYPhotoLoader
{
public:
    // Each URL passed to load, in call order.
    QStringList downloads;
    QImage cachedImage(const QString &) override { return {}; }
    // The completion is never called, so every download stays pending.
    void load(const QString &url, QObject *, Progress, Completion) override { downloads.append(url); }
};

// Makes count URLs that differ only in kind and index: kind "thumb" with count 2 ends in
// thumb0.jpg and thumb1.jpg.
QStringList urls(const QString &kind, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(u"http://127.0.0.1:9/images/%1%2.jpg"_s.arg(kind).arg(i));
    return list;
}

} // namespace

class CarImagesCellTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;
    std::shared_ptr<PendingPhotos> loader;

    // Made with no table view and parented to the window, so cleanup deletes it with the window.
    CICarImagesCell *makeCell(const QStringList &thumbs, const QStringList &photos)
    {
        auto *cell = CICarImagesCell::cellWithTableView(nullptr, thumbs, photos);
        cell->setParent(window.get());
        cell->move(0, 0);
        cell->show();
        return cell;
    }

    // Clicks through the window handle at the carousel's centre, mapped into window coordinates,
    // so the window's own hit testing picks the receiver.
    void tapCarousel(CICarImagesCell *cell)
    {
        const QPoint centre = cell->carousel()->geometry().center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, cell->mapTo(window.get(), centre));
    }

    // A 240 px leftward drag from (300, 100) in the cell, in two moves; the tests expect each drag
    // to turn exactly one page.
    void turnCarouselToNext(CICarImagesCell *cell)
    {
        QWindow *handle = window->windowHandle();
        const QPoint from = cell->mapTo(window.get(), QPoint(300, 100));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from - QPoint(120, 0));
        QTest::mouseMove(handle, from - QPoint(240, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(240, 0));
    }

private slots:
    void init()
    {
        // The loader is installed before any window or cell is made.
        loader = std::make_shared<PendingPhotos>();
        LYPhotoLoader::setShared(loader);
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
    }

    void cleanup()
    {
        // The window goes first, since the cells are its children.
        window.reset();
        LYPhotoLoader::setShared(nullptr);
    }

    void showsTheThumbnails()
    {
        const QStringList thumbs = urls(u"thumb"_s, 3);
        CICarImagesCell *cell = makeCell(thumbs, urls(u"photo"_s, 3));

        // The carousel is 365 wide, its height two thirds of that (243 in whole pixels), with a 5
        // px margin above and below: 243.33 + 10.
        QCOMPARE(cell->cellHeight(), 365.0 * 2.0 / 3.0 + 10.0);
        Carousel *carousel = cell->carousel();
        QCOMPARE(carousel->geometry(), QRect(5, 5, 365, 243));
        QCOMPARE(carousel->imageURLs(), thumbs);
        QVERIFY(carousel->isAutoScrolling());
        QCOMPARE(carousel->autoScrollInterval(), 5000);
        QCOMPARE(carousel->pageControl()->numberOfPages(), 3);
        // Each thumbnail shows the placeholder until it has loaded.
        const QImage placeholder = Images::imageNamed(u"placeholder"_s).toImage();
        QVERIFY(!placeholder.isNull());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(carousel->imageViewAt(i)->imageURL(), QUrl(thumbs.at(i)));
            QCOMPARE(carousel->imageViewAt(i)->image().toImage(), placeholder);
        }
        // Thumbnails go through no photo loader request.
        QVERIFY(loader->downloads.isEmpty());
    }

    void tapOpensTheBrowserAtTheTappedPhoto()
    {
        const QStringList photos = urls(u"photo"_s, 4);
        CICarImagesCell *cell = makeCell(urls(u"thumb"_s, 4), photos);
        turnCarouselToNext(cell);
        turnCarouselToNext(cell);
        // Two drags from page 0 land on page 2.
        QCOMPARE(cell->carousel()->currentIndex(), 2);
        QVERIFY(!window->findChild<LYPhotoBrowser *>());

        tapCarousel(cell);
        auto *browser = window->findChild<LYPhotoBrowser *>();
        QVERIFY(browser);
        QCOMPARE(browser->currentPage(), 2);
        QStringList opened;
        for (const auto &photo : browser->photos()) {
            opened.append(photo->photoUrl());
            // Photos are handed to the browser without image views.
            QVERIFY(!photo->imageView());
        }
        QCOMPARE(opened, photos);
        // Of the four photos, opening the browser asks the loader for three, none of which
        // completes.
        QCOMPARE(loader->downloads.size(), 3);
        // Dots only.
        QVERIFY(browser->pageController()->isVisible());
        QVERIFY(!browser->countLabel()->isVisible());
    }

    void shorterPhotoListOpensNothing()
    {
        // Three thumbnails but two photos: page 2 has no photo, so the tap opens no browser.
        CICarImagesCell *cell = makeCell(urls(u"thumb"_s, 3), urls(u"photo"_s, 2));
        turnCarouselToNext(cell);
        turnCarouselToNext(cell);
        tapCarousel(cell);
        QVERIFY(!window->findChild<LYPhotoBrowser *>());
    }

    void carWithoutPhotos()
    {
        // No images: an empty carousel with no dots, and a tap does nothing.
        CICarImagesCell *cell = makeCell({}, {});
        QCOMPARE(cell->carousel()->count(), 0);
        QCOMPARE(cell->carousel()->pageControl()->numberOfPages(), 0);
        tapCarousel(cell);
        QVERIFY(!window->findChild<LYPhotoBrowser *>());
    }
};

VELMORA_TEST_MAIN(CarImagesCellTest)
#include "tst_car_images_cell.moc"
