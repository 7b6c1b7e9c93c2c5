/*
 * Shows one photo on a browser page, zooms it, and turns presses into taps, drags and zooms.
 * setPhoto shows a placeholder at once, then the cached or downloaded image, and animates it from
 * the thumbnail's frame or a small centred square to its fitted frame. setImage sets the unzoomed
 * size and the maximum scale; until then the zoom methods do nothing. Zoom scale and content
 * offset are shared state, and every change to them ends in applyZoom, which clamps the offset and
 * places the image view. A load generation counter drops download callbacks meant for an earlier
 * photo.
 */
#include "ui/LYZoomingImageView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageView.h"
#include "ui/LYPhoto.h"
#include "ui/LYPhotoLoader.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// FitMs and ZoomMs go through Animations::duration, and a result of zero or less means the change
// is made at once.
constexpr int FitMs = 400;
constexpr int ZoomMs = 300;
// Side of the centred square that an image grows from when no thumbnail frame is used.
constexpr double StartingSide = 100.0;

// The thumbnail's place in its window, where the large image grows from.
QRectF frameInWindow(const QWidget *view)
{
    // The view's own size, with its top-left mapped into its top-level window's coordinates.
    return QRectF(view->mapTo(view->window(), QPoint(0, 0)), QSizeF(view->size()));
}

} // namespace

LYZoomingImageView::LYZoomingImageView(QWidget *parent)
    : QWidget(parent)
{
    m_zoomImageView = new ImageView(this);
    m_zoomImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_zoomImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The timer holds a single tap back so that a double click can cancel it.
    m_singleTapTimer = new QTimer(this);
    m_singleTapTimer->setSingleShot(true);
    connect(m_singleTapTimer, &QTimer::timeout, this, &LYZoomingImageView::sigleTapAction);
    // Pinching is recognised from touches; single touches still arrive as mouse events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
}

LYZoomingImageView::~LYZoomingImageView() = default;

QRectF LYZoomingImageView::startingFrame() const
{
    // On a 400×800 page the square is (150, 350, 100, 100).
    return QRectF(width() / 2.0 - StartingSide / 2.0, height() / 2.0 - StartingSide / 2.0, StartingSide, StartingSide);
}

void LYZoomingImageView::setPhoto(std::shared_ptr<LYPhoto> photo)
{
    m_photo = photo;
    // A download started for an earlier photo no longer reaches this page.
    const quint64 generation = ++m_loadGeneration;
    if (!photo) {
        setImage(QImage());
        return;
    }
    // The placeholder is the photo's own image, else the thumbnail view's pixmap; it may still be
    // null.
    QImage placeholder = photo->image();
    if (placeholder.isNull() && photo->imageView())
        placeholder = photo->imageView()->image().toImage();
    LYPhotoLoader *loader = LYPhotoLoader::shared();
    const QImage cached = loader->cachedImage(photo->photoUrl());

    stopAnimations();
    // The image grows from the thumbnail's frame only when a cached image exists and the photo has
    // a thumbnail view; otherwise it grows from the centred square.
    m_originalZoomScaleFrame =
        !cached.isNull() && photo->imageView() ? frameInWindow(photo->imageView()) : startingFrame();
    m_zoomImageView->setGeometry(m_originalZoomScaleFrame.toRect());
    setImage(placeholder);
    photo->setImage(placeholder);
    if (!cached.isNull()) {
        setImage(cached);
        photo->setImage(cached);
        return;
    }

    auto progress = [this, generation, photo](qint64 received, qint64 expected) {
        // An unknown or zero expected size posts nothing, which also avoids dividing by zero.
        if (generation != m_loadGeneration || expected < 1)
            return;
        NotificationCenter::defaultCenter().postNotificationName(
            kPhotoBrowserBeginDownLoding, this,
            {{u"progress"_s, double(received) / double(expected)}, {u"photo"_s, QVariant::fromValue(photo)}});
    };
    auto done = [this, generation, photo, placeholder](const QImage &image) {
        if (generation != m_loadGeneration)
            return;
        NotificationCenter::defaultCenter().postNotificationName(kPhotoBrowserDidCompletedDownLoded, this);
        // On failure the placeholder comes back, and m_isScroll is left as it was.
        if (image.isNull()) {
            setImage(placeholder);
            return;
        }
        // The frame is set back to the thumbnail's place so that the fit below grows from it.
        if (photo->imageView()) {
            stopAnimations();
            m_originalZoomScaleFrame = frameInWindow(photo->imageView());
            m_zoomImageView->setGeometry(m_originalZoomScaleFrame.toRect());
        }
        setImage(image);
        photo->setImage(image);
        // This is set only after setImage, so this image still animates in; any later setImage on
        // this page snaps straight to its frame.
        m_isScroll = true;
    };
    loader->load(photo->photoUrl(), this, std::move(progress), std::move(done));
}

void LYZoomingImageView::setImage(const QImage &image)
{
    m_image = image;
    m_zoomImageView->setImage(QPixmap::fromImage(image));
    // For a null image or a page with no size, the old scale, offset and unzoomed size are kept.
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    stopAnimations();
    m_zoomScale = m_minimumZoomScale;
    m_contentOffset = QPointF();

    const float w = float(width());
    const float h = float(height());
    // For a 400×800 page and a 1000×1000 image, sx is 0.4 and sy is 0.8. The else branch fits the
    // width: fitted height 400, maximum scale 800/400 = 2, target (0, 200, 400, 400).
    const float sx = w / float(image.width());
    const float sy = h / float(image.height());
    QRectF target;
    if (sx > sy) {
        const float fittedWidth = float(image.width()) * sy;
        // The maximum scale is the zoom at which the fitted image also fills the page's other
        // side.
        m_maximumZoomScale = w / fittedWidth;
        target = QRectF(w / 2 - fittedWidth / 2, 0, fittedWidth, h);
    } else {
        const float fittedHeight = float(image.height()) * sx;
        m_maximumZoomScale = h / fittedHeight;
        target = QRectF(0, h / 2 - fittedHeight / 2, w, fittedHeight);
    }
    // applyZoom multiplies this size by the zoom scale.
    m_unzoomedSize = target.size();
    if (m_isScroll) {
        m_zoomImageView->setGeometry(target.toRect());
        return;
    }
    const int ms = Animations::duration(true, FitMs);
    // The duration is emitted so that listeners can time their own changes to the fit.
    emit imageAppearing(ms);
    animateFrame(target, ms);
}

void LYZoomingImageView::animateFrame(const QRectF &frame, int milliseconds)
{
    // Stopping the previous animation keeps two animations from driving the geometry at once.
    stopAnimations();
    if (milliseconds <= 0) {
        m_zoomImageView->setGeometry(frame.toRect());
        return;
    }
    auto *animation = new QPropertyAnimation(m_zoomImageView, "geometry", this);
    animation->setDuration(milliseconds);
    animation->setEndValue(frame.toRect());
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LYZoomingImageView::stopAnimations()
{
    if (m_animation)
        m_animation->stop();
}

void LYZoomingImageView::applyZoom()
{
    // Nothing happens until setImage has fitted an image.
    if (m_unzoomedSize.isEmpty())
        return;
    const double zoomedWidth = m_unzoomedSize.width() * m_zoomScale;
    const double zoomedHeight = m_unzoomedSize.height() * m_zoomScale;
    // Content smaller than the page stays centred; larger content pans within its bounds.
    m_contentOffset.setX(qBound(0.0, m_contentOffset.x(), qMax(0.0, zoomedWidth - width())));
    m_contentOffset.setY(qBound(0.0, m_contentOffset.y(), qMax(0.0, zoomedHeight - height())));
    // A side narrower than the page is centred; a wider one is moved left by the offset.
    const double left = zoomedWidth <= width() ? (width() - zoomedWidth) / 2.0 : -m_contentOffset.x();
    const double top = zoomedHeight <= height() ? (height() - zoomedHeight) / 2.0 : -m_contentOffset.y();
    m_zoomImageView->setGeometry(QRectF(left, top, zoomedWidth, zoomedHeight).toRect());
}

void LYZoomingImageView::setContentOffset(const QPointF &offset)
{
    m_contentOffset = offset;
    applyZoom();
}

void LYZoomingImageView::setZoomScale(double scale, bool animated)
{
    const double target = qBound(m_minimumZoomScale, scale, m_maximumZoomScale);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The page centre, expressed in unzoomed-image coordinates.
    const QPointF imagePoint = (centre - m_zoomImageView->geometry().topLeft()) / m_zoomScale;
    // A rect of page size times 1/target leads zoomToRect back to a scale equal to target, centred
    // on the same image point.
    const double side = 1.0 / target;
    zoomToRect(QRectF(imagePoint.x() - width() * side / 2, imagePoint.y() - height() * side / 2, width() * side,
                      height() * side),
               animated);
}

void LYZoomingImageView::zoomToRect(const QRectF &rect, bool animated)
{
    if (m_unzoomedSize.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // The rect is fitted into the page by the smaller of the two ratios, then clamped between the
    // minimum and maximum scales.
    const double scale =
        qBound(m_minimumZoomScale, qMin(width() / rect.width(), height() / rect.height()), m_maximumZoomScale);
    // The rect's top-left in zoomed coordinates becomes the offset; applyZoom clamps it.
    const QPointF offset = rect.topLeft() * scale;
    // The change is animated only when asked and when the duration is positive; otherwise it
    // applies at once.
    if (animated && Animations::duration(true, ZoomMs) > 0) {
        animateZoom(scale, offset);
        return;
    }
    stopAnimations();
    m_zoomScale = scale;
    m_contentOffset = offset;
    applyZoom();
}

void LYZoomingImageView::animateZoom(double scale, const QPointF &offset)
{
    stopAnimations();
    const double fromScale = m_zoomScale;
    const QPointF fromOffset = m_contentOffset;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(Animations::duration(true, ZoomMs));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The scale and offset are eased together, and applyZoom clamps each step.
    connect(animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant &value) {
        const double t = value.toDouble();
        m_zoomScale = fromScale + (scale - fromScale) * t;
        m_contentOffset = fromOffset + (offset - fromOffset) * t;
        applyZoom();
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LYZoomingImageView::zoomAround(const QPointF &pagePoint, double scale)
{
    if (m_unzoomedSize.isEmpty())
        return;
    stopAnimations();
    const double target = qBound(m_minimumZoomScale, scale, m_maximumZoomScale);
    // The offset is chosen so that the image point under pagePoint stays under it at the new
    // scale.
    const QPointF imagePoint = (pagePoint - m_zoomImageView->geometry().topLeft()) / m_zoomScale;
    m_zoomScale = target;
    m_contentOffset = imagePoint * target - pagePoint;
    applyZoom();
}

void LYZoomingImageView::resetZoom(int milliseconds)
{
    // The image view animates back to the frame it first grew from, not to its fitted frame.
    m_zoomScale = m_minimumZoomScale;
    m_contentOffset = QPointF();
    animateFrame(m_originalZoomScaleFrame, milliseconds);
}

double LYZoomingImageView::initialZoomScaleWithMinScale() const
{
    if (m_image.isNull() || height() <= 0)
        return m_minimumZoomScale;
    const double boundsWidth = width();
    const double boundsHeight = height();
    const double imageWidth = m_image.width();
    const double imageHeight = m_image.height();
    // Aspect ratios more than 0.17 apart keep the minimum scale. For a 400×800 page (0.5) and a
    // 1000×2200 image (about 0.45), the result is max(0.4, 0.36) = 0.4, clamped between the
    // minimum and maximum scales.
    if (std::abs(boundsWidth / boundsHeight - imageWidth / imageHeight) >= 0.17)
        return m_minimumZoomScale;
    const double scale = qMax(boundsWidth / imageWidth, boundsHeight / imageHeight);
    return qMin(qMax(scale, m_minimumZoomScale), m_maximumZoomScale);
}

void LYZoomingImageView::sigleTapAction()
{
    emit singleTapped();
}

void LYZoomingImageView::doubleTapAction(const QPointF &pagePoint)
{
    // The tapped point, in unzoomed-image coordinates.
    const QPointF point = (pagePoint - m_zoomImageView->geometry().topLeft()) / m_zoomScale;
    // From the minimum or initial scale, the view zooms to halfway between the minimum and
    // maximum, centred on the tap; with a minimum of 1 and a maximum of 2 that is 1.5. From any
    // other scale it returns to the minimum.
    if (qFuzzyCompare(m_zoomScale, m_minimumZoomScale) || qFuzzyCompare(m_zoomScale, initialZoomScaleWithMinScale())) {
        const double scale = (m_maximumZoomScale + m_minimumZoomScale) / 2.0;
        const double rectWidth = width() / scale;
        const double rectHeight = height() / scale;
        zoomToRect(QRectF(point.x() - rectWidth / 2, point.y() - rectHeight / 2, rectWidth, rectHeight), true);
    } else {
        setZoomScale(m_minimumZoomScale, true);
    }
}

void LYZoomingImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_moved = false;
    m_pressPosition = m_lastPosition = event->position();
}

void LYZoomingImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPointF position = event->position();
    // Moving the drag distance from the press marks the press as a drag, so its release is not a
    // tap.
    if ((position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        m_moved = true;
    // Panning works only when zoomed in; at the minimum scale a move changes nothing here.
    if (m_moved && m_zoomScale > m_minimumZoomScale) {
        m_contentOffset -= position - m_lastPosition;
        applyZoom();
    }
    m_lastPosition = position;
}

void LYZoomingImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // A single tap waits to see whether a second tap makes it a double tap.
    if (!m_moved)
        m_singleTapTimer->start(QApplication::doubleClickInterval());
}

void LYZoomingImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // The pending single tap is cancelled so that a double click does not also close the browser.
    m_singleTapTimer->stop();
    m_pressed = false;
    doubleTapAction(event->position());
}

// Desktop stand-in for pinching: the wheel with Ctrl held zooms around the pointer.
void LYZoomingImageView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return QWidget::wheelEvent(event);
    // Each 120-unit notch multiplies the scale by 2^(120/480), about 1.19, so four notches double
    // it.
    zoomAround(event->position(), m_zoomScale * std::pow(2.0, event->angleDelta().y() / 480.0));
}

bool LYZoomingImageView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        // Only pinches are taken here; all other events go to QWidget.
        if (auto *gesture = static_cast<QGestureEvent *>(event)->gesture(Qt::PinchGesture)) {
            pinch(static_cast<QPinchGesture *>(gesture));
            return true;
        }
    }
    return QWidget::event(event);
}

void LYZoomingImageView::pinch(QPinchGesture *gesture)
{
    if (gesture->state() == Qt::GestureStarted)
        m_pinchStartScale = m_zoomScale;
    // The gesture's centre comes in global coordinates and is mapped onto the page.
    zoomAround(mapFromGlobal(gesture->centerPoint()), m_pinchStartScale * gesture->totalScaleFactor());
}
