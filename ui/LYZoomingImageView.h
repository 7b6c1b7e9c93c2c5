#pragma once

#include <QAbstractAnimation>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class ImageView;
class LYPhoto;
class QPinchGesture;
class QTimer;

// Posted by a page on each progress report of its download: userInfo "progress"
// (received / expected, 0 to 1) and "photo" (the std::shared_ptr<LYPhoto>).
inline const QString kPhotoBrowserBeginDownLoding = QStringLiteral("kPhotoBrowserBeginDownLoding");
// Posted by a page when its download ends, with or without an image.
inline const QString kPhotoBrowserDidCompletedDownLoded = QStringLiteral("kPhotoBrowserDidCompletedDownLoded");

// One page of the photo browser: a photo fitted to the page, zoomed by pinching
// or a double tap, panned while zoomed. A single tap is reported to the browser.
class LYZoomingImageView : public QWidget
{
    Q_OBJECT
public:
    explicit LYZoomingImageView(QWidget *parent = nullptr);
    ~LYZoomingImageView() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    std::shared_ptr<LYPhoto> photo() const { return m_photo; }
    // Shows the photo: its placeholder, then the cached or downloaded large image.
    void setPhoto(std::shared_ptr<LYPhoto> photo);

    // The view that zooms: the image, aspect-fit, clipped to the view.
    ImageView *zoomImageView() const { return m_zoomImageView; }
    QImage image() const { return m_image; }
    // Fits the image into the page; a null image only clears the view.
    void setImage(const QImage &image);
    QRectF originalZoomScaleFrame() const { return m_originalZoomScaleFrame; }
    // True while the pager moves: images are then fitted without animation.
    bool isScroll() const { return m_isScroll; }
    void setIsScroll(bool isScroll) { m_isScroll = isScroll; }

    double zoomScale() const { return m_zoomScale; }
    double minimumZoomScale() const { return m_minimumZoomScale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setZoomScale(double scale, bool animated);
    // Zooms so that `rect` (in the unzoomed image view's coordinates) fills the page.
    void zoomToRect(const QRectF &rect, bool animated);
    QPointF contentOffset() const { return m_contentOffset; }
    void setContentOffset(const QPointF &offset);

    // Back to the minimum scale, the image view to its starting frame; animated over `milliseconds`.
    void resetZoom(int milliseconds = 0);
    double initialZoomScaleWithMinScale() const;

signals:
    void singleTapped();
    // An image starts growing into place; the browser fades in alongside.
    void imageAppearing(int milliseconds);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void sigleTapAction();
    void doubleTapAction(const QPointF &pagePoint);
    void pinch(QPinchGesture *gesture);
    void zoomAround(const QPointF &pagePoint, double scale);
    void applyZoom();
    void animateZoom(double scale, const QPointF &offset);
    void animateFrame(const QRectF &frame, int milliseconds);
    void stopAnimations();
    QRectF startingFrame() const;

    int m_tag = 0;
    std::shared_ptr<LYPhoto> m_photo;
    quint64 m_loadGeneration = 0;
    ImageView *m_zoomImageView = nullptr;
    QImage m_image;
    QRectF m_originalZoomScaleFrame;
    bool m_isScroll = false;

    double m_minimumZoomScale = 1.0;
    double m_maximumZoomScale = 1.0;
    double m_zoomScale = 1.0;
    QPointF m_contentOffset;
    // The image view's size at the minimum scale.
    QSizeF m_unzoomedSize;
    double m_pinchStartScale = 1.0;

    bool m_pressed = false;
    bool m_moved = false;
    QPointF m_lastPosition;
    QPointF m_pressPosition;
    QTimer *m_singleTapTimer = nullptr;
    QPointer<QAbstractAnimation> m_animation;
};
