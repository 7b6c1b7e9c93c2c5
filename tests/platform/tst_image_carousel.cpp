/*
 * Tests an image carousel whose loads are answered by the test itself. The loader set in init
 * records each URL with its completion callback in `loads`, so a test decides when each image
 * arrives, and whether it fails, by calling that callback. Animations are off and a gray
 * placeholder is set, so the image at an index can be compared pixel for pixel right after each
 * step. Swipes and taps go to the window handle as raw press, move and release events.
 */
#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageCarousel.h"
#include "platform/widgets/PageControl.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// The fill colour alone tells images apart in pixel comparisons.
QImage solidImage(QColor colour)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class ImageCarouselTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ImageCarousel> carousel;
    // Loads asked for, answered by the test.
    QList<std::pair<QString, std::function<void(const QImage &)>>> loads;

    // The move at the midpoint comes before the end point, so the carousel sees a drag in progress
    // before the release.
    void swipe(int fromX, int toX)
    {
        QWindow *handle = carousel->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, {fromX, 50});
        QTest::mouseMove(handle, {(fromX + toX) / 2, 50});
        QTest::mouseMove(handle, {toX, 50});
        QTest::mouseRelease(handle, Qt::LeftButton, {}, {toX, 50});
    }

private slots:
    void init()
    {
        Animations::setEnabled(false);
        loads.clear();
        carousel = std::make_unique<ImageCarousel>();
        carousel->resize(300, 200);
        carousel->setPlaceholderImage(QPixmap::fromImage(solidImage(Qt::gray)));
        carousel->setImageLoader([this](const QString &url, QObject *, std::function<void(const QImage &)> done) {
            loads.append({url, std::move(done)});
        });
        carousel->show();
    }

    void showsLoadedImagesOverThePlaceholder()
    {
        carousel->setImageURLs({u"a"_s, u"b"_s});
        // Every URL is asked for at once, one load each.
        QCOMPARE(loads.size(), 2);
        QCOMPARE(carousel->imageAtIndex(1).toImage(), solidImage(Qt::gray));
        loads.at(1).second(solidImage(Qt::red));
        // A null image stands for a failed load.
        loads.at(0).second(QImage()); // failed: the placeholder stays
        QCOMPARE(carousel->imageAtIndex(1).toImage(), solidImage(Qt::red));
        QCOMPARE(carousel->imageAtIndex(0).toImage(), solidImage(Qt::gray));
        QCOMPARE(carousel->pageControl()->numberOfPages(), 2);

        // Results for a replaced list are dropped.
        const auto stale = loads.at(1).second;
        carousel->setImageURLs({u"c"_s});
        stale(solidImage(Qt::blue));
        QCOMPARE(carousel->imageAtIndex(0).toImage(), solidImage(Qt::gray));
    }

    void swipesWrapAndTapsReportTheIndex()
    {
        QSignalSpy taps(carousel.get(), &ImageCarousel::imageTapped);
        carousel->setImageURLs({u"a"_s, u"b"_s, u"c"_s});
        // Dragging right to left advances a page; three drags from 0 go 1, 2 and wrap to 0.
        swipe(250, 50);
        QCOMPARE(carousel->currentIndex(), 1);
        swipe(250, 50);
        swipe(250, 50);
        QCOMPARE(carousel->currentIndex(), 0);
        // Dragging left to right from the first page wraps to the last.
        swipe(50, 250);
        QCOMPARE(carousel->currentIndex(), 2);
        QCOMPARE(carousel->pageControl()->currentPage(), 2);
        // A 20-pixel drag is too short to turn a page.
        swipe(150, 130); // too short to turn
        QCOMPARE(carousel->currentIndex(), 2);
        QVERIFY(taps.isEmpty());

        QTest::mouseClick(carousel->windowHandle(), Qt::LeftButton, {}, {150, 100});
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.first().first().toInt(), 2);
    }

    void turnsByItself()
    {
        carousel->setImageURLs({u"a"_s, u"b"_s});
        carousel->setAutoScrollInterval(20);
        // With two pages and a 20 ms interval, the carousel turns to 1 and then wraps to 0.
        QTRY_COMPARE(carousel->currentIndex(), 1);
        QTRY_COMPARE(carousel->currentIndex(), 0);
        carousel->setAutoScrollInterval(0);
    }

    void noImages()
    {
        QSignalSpy taps(carousel.get(), &ImageCarousel::imageTapped);
        // The interval is set before the empty list, so auto scrolling must also cope with no
        // pages.
        carousel->setAutoScrollInterval(20);
        carousel->setImageURLs({});
        QTest::mouseClick(carousel->windowHandle(), Qt::LeftButton, {}, {150, 100});
        swipe(250, 50);
        QVERIFY(taps.isEmpty());
        QCOMPARE(carousel->currentIndex(), 0);
        QCOMPARE(carousel->pageControl()->numberOfPages(), 0);
    }
};

VELMORA_TEST_MAIN(ImageCarouselTest)
#include "tst_image_carousel.moc"
