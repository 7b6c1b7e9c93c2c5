#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class ImageView;
class PageControl;
class QTimer;
class QVariantAnimation;

// An image carousel: one image at a time from a list of addresses, a page control
// under it, turning on its own every few seconds and by a swipe, and reporting the
// index of a tapped image (or that its placeholder was tapped, while it has none).
class Carousel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultAutoScrollInterval = 5000;

    explicit Carousel(QWidget *parent = nullptr);

    QStringList imageURLs() const { return m_urls; }
    // Starts over at the first image; an empty list shows the placeholder alone.
    void setImageURLs(const QStringList &urls);
    int count() const { return int(m_urls.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index, bool animated);
    void setPlaceholder(const QPixmap &placeholder);
    // Milliseconds between turns; 0 turns by hand only.
    int autoScrollInterval() const { return m_interval; }
    void setAutoScrollInterval(int milliseconds);
    bool isAutoScrolling() const;
    ImageView *imageViewAt(int index) const { return m_pages.value(index); }
    PageControl *pageControl() const { return m_pageControl; }

signals:
    void imageTapped(int index);
    // A tap while there is no image: only the placeholder shows.
    void placeholderTapped();
    void currentIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPages(double offset);
    void restartTimer();
    void turn();

    QStringList m_urls;
    QList<ImageView *> m_pages;
    ImageView *m_emptyView = nullptr;
    PageControl *m_pageControl = nullptr;
    QTimer *m_timer = nullptr;
    QVariantAnimation *m_slide = nullptr;
    QPixmap m_placeholder;
    int m_current = 0;
    int m_interval = defaultAutoScrollInterval;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
    double m_dragOffset = 0;
};
