#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class PageControl;
class QTimer;
class QVariantAnimation;

// Images shown one at a time: swiped sideways with wrap-around at both ends,
// turned on by itself at an interval, with page dots. Reports the index of a
// tapped image.
class ImageCarousel : public QWidget
{
    Q_OBJECT
public:
    // Loads the image at `url`. `done` runs on the main thread, never after `context`
    // is gone, with a null image when loading failed.
    using ImageLoader = std::function<void(const QString &url, QObject *context, std::function<void(const QImage &)> done)>;

    explicit ImageCarousel(QWidget *parent = nullptr);
    ~ImageCarousel() override;

    // Shown where an image is still loading or failed, and when there are no images.
    void setPlaceholderImage(const QPixmap &image);
    void setImageLoader(ImageLoader loader) { m_loader = std::move(loader); }
    QStringList imageURLs() const { return m_urls; }
    // Starts at the first image and loads every image through the loader.
    void setImageURLs(const QStringList &urls);
    // The image shown for `index`: loaded, or the placeholder.
    QPixmap imageAtIndex(int index) const;

    int currentIndex() const { return m_index; }
    // Milliseconds between turns; 0 turns nothing.
    int autoScrollInterval() const { return m_autoScrollInterval; }
    void setAutoScrollInterval(int milliseconds);
    PageControl *pageControl() const { return m_pageControl; }

signals:
    void imageTapped(int index);
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int wrapped(int index) const;
    void slideTo(double offset);
    void settle();
    void turn();
    void updateTimer();

    ImageLoader m_loader;
    QPixmap m_placeholder;
    QStringList m_urls;
    QList<QPixmap> m_images;
    quint64 m_generation = 0;
    int m_index = 0;
    // How far the strip is moved towards the next image, in pixels (negative: the previous).
    double m_offset = 0.0;
    QPointF m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_autoScrollInterval = 0;
    QTimer *m_timer = nullptr;
    QPointer<QVariantAnimation> m_slide;
    PageControl *m_pageControl = nullptr;
};
