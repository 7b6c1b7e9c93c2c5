/*
 * Shows one image, with its wrapped neighbours one width to each side, shifted by m_offset.
 * Dragging, the timer's turn and slideTo all move m_offset. settle then steps m_index by one once
 * the offset has reached a full width, and puts the offset back to 0. setImageURLs resets
 * everything and tags each load with a generation, so results from an older list are dropped. The
 * timer runs only while the carousel is visible and has more than one image.
 */
#include "platform/widgets/ImageCarousel.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/PageControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int PageControlHeight = 30;
constexpr int SlideMs = 300;
// A drag past this share of the width turns to the neighbour.
constexpr double TurnShare = 0.2;
} // namespace

ImageCarousel::ImageCarousel(QWidget *parent)
    : QWidget(parent)
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ImageCarousel::turn);
    m_pageControl = new PageControl(this);
}

ImageCarousel::~ImageCarousel() = default;

void ImageCarousel::setPlaceholderImage(const QPixmap &image)
{
    m_placeholder = image;
    update();
}

void ImageCarousel::setImageURLs(const QStringList &urls)
{
    if (m_slide)
        m_slide->stop();
    m_urls = urls;
    // One null pixmap per address, so imageAtIndex shows the placeholder until that image's load
    // lands.
    m_images = QList<QPixmap>(urls.size());
    m_index = 0;
    m_offset = 0.0;
    m_pageControl->setNumberOfPages(int(urls.size()));
    m_pageControl->setCurrentPage(0);
    // Results of an earlier list are dropped when they arrive.
    const quint64 generation = ++m_generation;
    if (m_loader) {
        for (int i = 0; i < urls.size(); ++i) {
            m_loader(urls.at(i), this, [this, generation, i](const QImage &image) {
                // Index i stays valid because m_images is only rebuilt together with a new
                // generation.
                if (generation != m_generation || image.isNull())
                    return;
                m_images[i] = QPixmap::fromImage(image);
                update();
            });
        }
    }
    updateTimer();
    update();
}

QPixmap ImageCarousel::imageAtIndex(int index) const
{
    const QPixmap image = m_images.value(index);
    return image.isNull() ? m_placeholder : image;
}

void ImageCarousel::setAutoScrollInterval(int milliseconds)
{
    m_autoScrollInterval = qMax(0, milliseconds);
    updateTimer();
}

void ImageCarousel::updateTimer()
{
    if (m_autoScrollInterval > 0 && m_urls.size() > 1 && isVisible()) {
        m_timer->start(m_autoScrollInterval);
    } else {
        m_timer->stop();
    }
}

void ImageCarousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void ImageCarousel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

int ImageCarousel::wrapped(int index) const
{
    const int count = int(m_urls.size());
    // With three images, wrapped(-1) = ((-1 % 3) + 3) % 3 = 2 and wrapped(3) = 0. No images gives
    // 0.
    return count == 0 ? 0 : ((index % count) + count) % count;
}

void ImageCarousel::turn()
{
    // An automatic turn always goes forward one image. It is skipped while a finger drags or a
    // slide is running.
    if (m_dragging || m_slide || m_urls.size() < 2)
        return;
    slideTo(width());
}

void ImageCarousel::slideTo(double offset)
{
    if (m_slide)
        m_slide->stop();
    const int ms = Animations::duration(true, SlideMs);
    if (ms == 0) {
        m_offset = offset;
        settle();
        return;
    }
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(ms);
    slide->setStartValue(m_offset);
    slide->setEndValue(offset);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toDouble();
        update();
    });
    // finished comes only when a slide runs to its end, not on stop(); mousePressEvent therefore
    // calls settle itself.
    connect(slide, &QVariantAnimation::finished, this, &ImageCarousel::settle);
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// A slide that ended on a neighbour makes it the current image.
void ImageCarousel::settle()
{
    const int before = m_index;
    // Only a full width counts: with width 320, an offset of 320 makes the next image current, and
    // anything less keeps the index.
    if (width() > 0 && m_offset >= width())
        m_index = wrapped(m_index + 1);
    else if (width() > 0 && m_offset <= -width())
        m_index = wrapped(m_index - 1);
    m_offset = 0.0;
    m_pageControl->setCurrentPage(m_index);
    update();
    if (m_index != before)
        emit currentIndexChanged(m_index);
}

void ImageCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pageControl->setGeometry(0, height() - PageControlHeight, width(), PageControlHeight);
}

void ImageCarousel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_urls.isEmpty()) {
        if (!m_placeholder.isNull())
            painter.drawPixmap(rect(), m_placeholder);
        return;
    }
    for (int step = -1; step <= 1; ++step) {
        // With width 320 and offset 100, the previous frame starts at -420 and is skipped, the
        // current one at -100 and the next at 220.
        const QRectF frame(step * width() - m_offset, 0, width(), height());
        if (frame.intersects(rect())) {
            const QPixmap image = imageAtIndex(wrapped(m_index + step));
            if (!image.isNull())
                painter.drawPixmap(frame, image, image.rect());
        }
    }
}

void ImageCarousel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press during a slide finishes it at once, so the drag starts from offset 0 with the index
    // already moved.
    if (m_slide) {
        m_slide->stop();
        settle();
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = event->position();
    // Turning pauses while the finger is down; the release restarts it through updateTimer.
    m_timer->stop();
}

void ImageCarousel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const double dx = event->position().x() - m_pressPosition.x();
    // With a single image the press never becomes a drag, so it can only tap.
    if (!m_dragging && qAbs(dx) >= QApplication::startDragDistance() && m_urls.size() > 1)
        m_dragging = true;
    if (m_dragging) {
        // The strip follows the finger, so a drag to the left (negative dx) moves towards the next
        // image, at most one width either way.
        m_offset = qBound(-double(width()), -dx, double(width()));
        update();
    }
}

void ImageCarousel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        // With width 320 the threshold is 64: a release at offset 70 slides on to the next image,
        // while one at 50 slides back.
        if (m_offset > width() * TurnShare)
            slideTo(width());
        else if (m_offset < -width() * TurnShare)
            slideTo(-width());
        else
            slideTo(0.0);
    } else if (!m_urls.isEmpty() && rect().contains(event->position().toPoint())) {
        emit imageTapped(m_index);
    }
    updateTimer();
}
