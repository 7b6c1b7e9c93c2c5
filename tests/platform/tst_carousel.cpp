/*
 * Tests Carousel, which shows one ImageView page per address with a PageControl of dots, turns
 * pages on a timer and by horizontal swipes, and reports taps with the shown index. Each test uses
 * a 375 by 180 carousel filled with addresses from the helper, which never load, so the pages keep
 * their placeholder. The swipe helper imitates a finger drag.
 */
#include "platform/widgets/Carousel.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/PageControl.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// Addresses nothing answers: the pages keep the placeholder.
QStringList addresses(int n)
{
    QStringList urls;
    for (int i = 0; i < n; ++i)
        urls.append(u"http://127.0.0.1:9/ad%1.png"_s.arg(i));
    return urls;
}

// Presses at the centre, moves in four equal steps of dx/4 and releases dx away; for dx = -200 the
// moves reach x offsets -50, -100, -150 and -200.
void swipe(Carousel &carousel, int dx)
{
    const QPoint start(carousel.width() / 2, carousel.height() / 2);
    QTest::mousePress(&carousel, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        // Move events are sent directly with the left button held, so the carousel sees a drag
        // rather than a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx * step / 4, 0)),
                         carousel.mapToGlobal(QPointF(start + QPoint(dx * step / 4, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&carousel, &move);
    }
    QTest::mouseRelease(&carousel, Qt::LeftButton, {}, start + QPoint(dx, 0));
}

} // namespace

class CarouselTest : public QObject
{
    Q_OBJECT

private slots:
    void showsOnePagePerAddressWithDots()
    {
        Carousel carousel;
        carousel.resize(375, 180);
        QPixmap placeholder(10, 10);
        placeholder.fill(Qt::gray);
        carousel.setPlaceholder(placeholder);
        carousel.setImageURLs(addresses(3));
        carousel.show();
        QCOMPARE(carousel.count(), 3);
        QCOMPARE(carousel.pageControl()->numberOfPages(), 3);
        QCOMPARE(carousel.currentIndex(), 0);
        // The first page fills the whole carousel.
        QCOMPARE(carousel.imageViewAt(0)->geometry(), carousel.rect());
        QCOMPARE(carousel.imageViewAt(0)->imageURL(), QUrl(addresses(3).at(0)));
        // Page 1 has no image loaded, so its top-left pixel shows the gray placeholder.
        QCOMPARE(carousel.imageViewAt(1)->image().toImage().pixelColor(0, 0), QColor(Qt::gray));
        QVERIFY(carousel.isAutoScrolling());
    }

    void tapReportsTheShownIndex()
    {
        Carousel carousel;
        carousel.resize(375, 180);
        carousel.setImageURLs(addresses(3));
        carousel.show();
        QSignalSpy tapped(&carousel, &Carousel::imageTapped);
        QTest::mouseClick(&carousel, Qt::LeftButton);
        // Jumping to page 2 must update both the index a tap reports and the dots.
        carousel.setCurrentIndex(2, false);
        QTest::mouseClick(&carousel, Qt::LeftButton);
        QCOMPARE(tapped.size(), 2);
        QCOMPARE(tapped.at(0).at(0).toInt(), 0);
        QCOMPARE(tapped.at(1).at(0).toInt(), 2);
        QCOMPARE(carousel.pageControl()->currentPage(), 2);
    }

    void turnsOnItsOwnAndWrapsAround()
    {
        Carousel carousel;
        carousel.resize(375, 180);
        carousel.setAutoScrollInterval(20);
        carousel.setImageURLs(addresses(2));
        carousel.show();
        QSignalSpy turned(&carousel, &Carousel::currentIndexChanged);
        // With two pages and an interval of 20, the turns go from 0 to 1 and then wrap back to 0.
        QTRY_VERIFY(turned.size() >= 2);
        QCOMPARE(turned.at(0).at(0).toInt(), 1);
        QCOMPARE(turned.at(1).at(0).toInt(), 0);
    }

    void swipesTurnBothWays()
    {
        Carousel carousel;
        carousel.resize(375, 180);
        carousel.setAutoScrollInterval(0);
        carousel.setImageURLs(addresses(3));
        carousel.show();
        QSignalSpy tapped(&carousel, &Carousel::imageTapped);
        // A leftward drag of 200 moves forward one page, from 0 to 1.
        swipe(carousel, -200);
        QCOMPARE(carousel.currentIndex(), 1);
        swipe(carousel, 200);
        // The two rightward drags go from 1 back to 0, then wrap from 0 to the last page, 2.
        swipe(carousel, 200);
        QCOMPARE(carousel.currentIndex(), 2);
        swipe(carousel, -40); // too short to turn
        QCOMPARE(carousel.currentIndex(), 2);
        // After the short drag, the page snaps back to the origin.
        QCOMPARE(carousel.imageViewAt(2)->pos(), QPoint(0, 0));
        // No swipe counts as a tap.
        QVERIFY(tapped.isEmpty());
    }

    void fewImagesDoNotTurn_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
    }

    void fewImagesDoNotTurn()
    {
        QFETCH(int, count);
        Carousel carousel;
        carousel.resize(375, 180);
        carousel.setAutoScrollInterval(20);
        carousel.setImageURLs(addresses(count));
        carousel.show();
        // With zero or one page the timer does not run.
        QVERIFY(!carousel.isAutoScrolling());
        QSignalSpy tapped(&carousel, &Carousel::imageTapped);
        QTest::mouseClick(&carousel, Qt::LeftButton);
        // A click reports a tap only when there is a page: none for zero images, one for one.
        QCOMPARE(tapped.size(), count);
        // Replacing the list starts over at the first page.
        carousel.setImageURLs(addresses(3));
        QVERIFY(carousel.isAutoScrolling());
        // An empty list leaves no pages and stops the timer again.
        carousel.setImageURLs({});
        QCOMPARE(carousel.count(), 0);
        QVERIFY(!carousel.isAutoScrolling());
    }
};

VELMORA_TEST_MAIN(CarouselTest)
#include "tst_carousel.moc"
