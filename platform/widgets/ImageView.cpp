/*
 * Draws one pixmap inside the widget, placed by the content mode, and can replace it with an image
 * fetched from a URL. Every path that changes the picture goes through showImage, which stores the
 * pixmap and schedules a repaint; paintEvent asks imageRect where to draw it. setImage and
 * setImageWithURL both advance m_loadGeneration. Each download callback carries the generation it
 * was started with and acts only while that still matches, so only the latest request can report
 * progress or change the picture.
 */
#include "platform/widgets/ImageView.h"

#include "platform/widgets/ImageDownloader.h"

#include <QPainter>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
}

ImageView::ImageView(const QPixmap &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
{
}

void ImageView::setImage(const QPixmap &image)
{
    // A picture given now ends any load still on its way: a reused row must not show
    // the previous row's picture when that download ends.
    ++m_loadGeneration;
    m_url.clear();
    showImage(image);
}

void ImageView::showImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

QRectF ImageView::imageRect() const
{
    // With no image there is no rectangle, so paintEvent draws nothing.
    if (m_image.isNull())
        return {};
    const QSizeF natural = m_image.deviceIndependentSize();
    const QRectF bounds = rect();
    QSizeF size = natural;
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    // Example: a 200x100 image in a 50x50 view scales to 50x25 and the shared return below centres
    // it at (0, 12.5).
    case ContentMode::AspectFit:
        size = natural.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        size = natural.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    // Keeps the natural size; an image larger than the view gets a negative origin and is trimmed
    // by the clip in paintEvent.
    case ContentMode::Center:
        break;
    case ContentMode::Left:
        // Natural size against the left edge, centred only vertically.
        return QRectF(QPointF(0, (bounds.height() - size.height()) / 2), size);
    }
    return QRectF(QPointF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2), size);
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // AspectFill and Center can reach past the view's edges, so drawing is clipped to the widget.
    painter.setClipRect(rect());
    // The source rectangle is in device pixels and the target in device-independent units, so a
    // high-density pixmap fills its natural size rather than twice it.
    painter.drawPixmap(imageRect(), m_image, QRectF(QPointF(0, 0), m_image.size()));
}

QSize ImageView::shownPixelSize() const
{
    // Only a view given its size knows how large the image is shown; Center and Left
    // show it at its own size.
    if (!testAttribute(Qt::WA_Resized) || m_mode == ContentMode::Center || m_mode == ContentMode::Left)
        return {};
    // Device pixels, e.g. a 100x50 view at ratio 2 asks for 200x100.
    return size() * devicePixelRatio();
}

void ImageView::setImageWithURL(const QUrl &url, const QPixmap &placeholder, Progress progress, Completed completed)
{
    m_url = url;
    // Captured by both callbacks; any later setImage or setImageWithURL makes it stale.
    const quint64 generation = ++m_loadGeneration;
    showImage(placeholder);
    ImageDownloader::shared().downloadImage(
        url, this,
        [this, generation, progress](qint64 received, qint64 total) {
            if (generation == m_loadGeneration && progress)
                progress(received, total);
        },
        [this, generation, completed](const QImage &image, const QString &) {
            if (generation != m_loadGeneration)
                return;
            // A failed download leaves the placeholder showing and reports false.
            if (!image.isNull())
                showImage(QPixmap::fromImage(image));
            if (completed)
                completed(!image.isNull());
        },
        shownPixelSize());
}
