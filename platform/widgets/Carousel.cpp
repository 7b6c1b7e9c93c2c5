/*
 * Places one ImageView per address side by side in a horizontal strip, with only the current page
 * inside the widget. layoutPages puts each page by its distance from m_current minus an offset.
 * Pages turn through the timer (turn), through a drag that sets m_dragOffset, or through
 * setCurrentIndex, which animates m_slide from the present offset down to 0. The timer runs only
 * with a positive interval and more than one page; it stops on a press and restarts on release.
 * With no pages the placeholder view shows, and a tap reports placeholderTapped.
 */
#include "platform/widgets/Carousel.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/PageControl.h"

#include <QMouseEvent>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int slideMilliseconds = 300;
// A press that moves less than this is a tap, not a swipe.
constexpr int tapSlop = 10;
} // namespace

Carousel::Carousel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    m_emptyView = new ImageView(this);
    m_emptyView->setObjectName(QStringLiteral("carouselPlaceholder"));
    m_emptyView->setContentMode(ImageView::ContentMode::AspectFill);
    m_pageControl = new PageControl(this);
    m_pageControl->setObjectName(QStringLiteral("carouselPageControl"));
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Carousel::turn);
    m_slide = new QVariantAnimation(this);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &offset) { layoutPages(offset.toDouble()); });
}

void Carousel::setImageURLs(const QStringList &urls)
{
    m_slide->stop();
    // Pages of an earlier list are destroyed, so ImageView pointers taken from imageViewAt before
    // this call must not be kept.
    qDeleteAll(m_pages);
    m_pages.clear();
    m_urls = urls;
    for (const QString &url : urls) {
        auto *page = new ImageView(this);
        page->setContentMode(ImageView::ContentMode::AspectFill);
        page->setImageWithURL(QUrl(url), m_placeholder);
        page->show();
        m_pages.append(page);
    }
    m_current = 0;
    m_emptyView->setVisible(m_pages.isEmpty());
    m_pageControl->setNumberOfPages(int(m_pages.size()));
    m_pageControl->setCurrentPage(0);
    // The page control is raised above the new pages, which are created after it and would
    // otherwise stack over the dots.
    m_pageControl->raise();
    layoutPages(0);
    restartTimer();
}

void Carousel::setPlaceholder(const QPixmap &placeholder)
{
    m_placeholder = placeholder;
    m_emptyView->setImage(placeholder);
}

void Carousel::setAutoScrollInterval(int milliseconds)
{
    m_interval = qMax(0, milliseconds);
    restartTimer();
}

bool Carousel::isAutoScrolling() const
{
    return m_timer->isActive();
}

void Carousel::restartTimer()
{
    m_timer->stop();
    // One page or none never turns on its own, whatever the interval.
    if (m_interval > 0 && m_pages.size() > 1)
        m_timer->start(m_interval);
}

void Carousel::turn()
{
    // Wraps from the last page to the first: with 3 pages, index 2 turns to (2 + 1) % 3 = 0.
    if (m_pages.size() > 1)
        setCurrentIndex((m_current + 1) % int(m_pages.size()), true);
}

void Carousel::setCurrentIndex(int index, bool animated)
{
    // Out-of-range indexes, and every index while the list is empty, change nothing.
    if (index < 0 || index >= m_pages.size())
        return;
    const int from = m_current;
    m_current = index;
    m_pageControl->setCurrentPage(index);
    // Slides from where the pages are now (mid-swipe, or one page away) to rest.
    const double start = m_dragOffset + (index - from) * double(width());
    m_dragOffset = 0;
    const int ms = Animations::duration(animated, slideMilliseconds);
    m_slide->stop();
    // Lays out at rest at once when animations are off or the pages already stand at rest.
    if (ms == 0 || start == 0) {
        layoutPages(0);
    } else {
        m_slide->setDuration(ms);
        m_slide->setStartValue(start);
        m_slide->setEndValue(0.0);
        m_slide->start();
    }
    // A swipe too short to turn the page still slides back, but emits nothing.
    if (from != index)
        emit currentIndexChanged(index);
}

void Carousel::layoutPages(double offset)
{
    // `offset` is how far the strip stands to the right of the current page.
    for (int i = 0; i < m_pages.size(); ++i) {
        // With width 400, m_current 1 and offset 0, pages 0, 1 and 2 stand at x -400, 0 and 400. A
        // positive offset shifts every page left.
        const int x = qRound((i - m_current) * width() - offset);
        m_pages.at(i)->setGeometry(x, 0, width(), height());
    }
    m_emptyView->setGeometry(rect());
    const int dotsHeight = 24;
    m_pageControl->setGeometry(0, height() - dotsHeight, width(), dotsHeight);
}

void Carousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Re-places the pages at rest for the new width.
    layoutPages(0);
}

void Carousel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position().toPoint();
    m_timer->stop();
    // Accepting the press keeps the following move and release events on this widget.
    event->accept();
}

void Carousel::mouseMoveEvent(QMouseEvent *event)
{
    // With fewer than two pages there is nothing to swipe to.
    if (!m_pressed || m_pages.size() < 2)
        return;
    const int dx = event->position().toPoint().x() - m_pressAt.x();
    // Until a drag has begun, moves under tapSlop pixels from the press keep it a tap. Once a drag
    // has begun, every move counts.
    if (!m_dragging && qAbs(dx) < tapSlop)
        return;
    m_dragging = true;
    m_slide->stop();
    // Dragging left gives a negative dx and so a positive offset, which moves the strip left.
    m_dragOffset = -dx;
    layoutPages(m_dragOffset);
}

void Carousel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        // A swipe of a quarter of the width turns the page; past the ends it wraps around.
        const int pages = int(m_pages.size());
        int target = m_current;
        // At width 400, an offset above 100 turns forward and one below -100 turns back. With 3
        // pages, going back from page 0 gives (0 - 1 + 3) % 3 = 2.
        if (m_dragOffset > width() / 4.0)
            target = (m_current + 1) % pages;
        else if (m_dragOffset < -width() / 4.0)
            target = (m_current - 1 + pages) % pages;
        setCurrentIndex(target, true);
    } else if (rect().contains(event->position().toPoint())) {
        if (m_pages.isEmpty())
            emit placeholderTapped();
        else
            emit imageTapped(m_current);
    }
    // Restarts the timer that the press stopped.
    restartTimer();
}
