#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class DoughnutChart;
class LYPhoto;
class LYZoomingImageView;
class PageControl;
class QLabel;
class QPushButton;
class QGraphicsOpacityEffect;
struct Notification;

// How the browser shows the position: any other value shows the dots.
enum LYPhotoBrowserCountType : unsigned {
    LYPhotoBrowserCountTypeNone = 0,
    LYPhotoBrowserCountTypePageControl = 1,
    LYPhotoBrowserCountTypeCountLabel = 2,
};

// The full-screen photo viewer over the app's window: pages sideways through the
// photos with wrap-around, zooms, shows the position, saves the shown photo to the
// photo album, and closes on a single tap. However many photos there are, it holds
// three pages (previous, current, next) and hands the photos out to them.
class LYPhotoBrowser : public QWidget
{
    Q_OBJECT
public:
    using Photos = QList<std::shared_ptr<LYPhoto>>;

    // Makes a browser on the app's window and opens it at `index`. An index outside
    // the photos (an empty list included) is refused: nothing opens and the result is null.
    static LYPhotoBrowser *showPhotos(const Photos &photos, qsizetype index, LYPhotoBrowserCountType countType);

    // A transparent browser laid over `window`, filling it.
    explicit LYPhotoBrowser(QWidget *window);
    ~LYPhotoBrowser() override;

    // Opens at `index`. Refused (false, and the browser takes itself away) when the
    // index is outside the photos.
    bool openPhotos(const Photos &photos, qsizetype index, LYPhotoBrowserCountType countType);

    Photos photos() const { return m_photos; }
    qsizetype currentPage() const { return m_currentPage; }
    bool isScroll() const { return m_isScroll; }
    double alpha() const { return m_alpha; }

    QWidget *browserScrollView() const { return m_browserScrollView; }
    // The pager's horizontal offset: the middle page is at the page width.
    double contentOffset() const { return m_contentOffset; }
    // The three pages, by tag: previous, current, next.
    QList<LYZoomingImageView *> pages() const { return m_pages; }
    PageControl *pageController() const { return m_pageController; }
    DoughnutChart *percentageDoughnut() const { return m_percentageDoughnut; }
    QLabel *countLabel() const { return m_countLabel; }
    QPushButton *saveButton() const { return m_saveButton; }
    QLabel *maskViewLabel() const { return m_maskViewLabel; }

    // Saves the current photo's image to the photo album; the outcome shows in maskViewLabel.
    void saveCurrentImage();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setup(QWidget *window);
    void reUseZoomingImageView();
    void setFrameForSubViews();
    void configurePhotoBrowserCountType(LYPhotoBrowserCountType countType);
    void photoBrowserDidShowCurrentImage();
    qsizetype wrapped(qsizetype index) const;
    void showCompletedMaskWithText(const QString &text);
    void beginDownloading(const Notification &notification);
    void didCompleteDownloading();

    void setContentOffset(double offset);
    void scrollViewDidScroll();
    void scrollViewWillBeginDragging();
    void scrollViewDidEndDragging();
    void scrollViewDidEndDecelerating();
    bool handlePagerDrag(LYZoomingImageView *page, QEvent *event);

    void setAlpha(double alpha);
    void animateAlpha(double alpha, int milliseconds, std::function<void()> done = {});
    void closeBrowser(LYZoomingImageView *page);

    Photos m_photos;
    qsizetype m_currentPage = 0;
    bool m_isScroll = false;
    double m_alpha = 0.0;
    bool m_closing = false;

    QWidget *m_browserScrollView = nullptr;
    QWidget *m_pagerContent = nullptr;
    double m_contentOffset = 0.0;
    bool m_scrollEnabled = true;
    QList<LYZoomingImageView *> m_pages;
    PageControl *m_pageController = nullptr;
    DoughnutChart *m_percentageDoughnut = nullptr;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_maskViewLabel = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QGraphicsOpacityEffect *m_maskOpacity = nullptr;

    // A drag on a page that moves the pager rather than the page's own photo.
    bool m_pagePressed = false;
    bool m_draggingPager = false;
    QPointF m_dragStart;
    QPointF m_dragLast;
    double m_dragStartOffset = 0.0;

    QPointer<QAbstractAnimation> m_alphaAnimation;
    QPointer<QAbstractAnimation> m_deceleration;
    QPointer<QAbstractAnimation> m_maskAnimation;
};
