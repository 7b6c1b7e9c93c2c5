/*
 * Shows a list of photos full screen over the application window, paged sideways through three
 * reused zoomable pages that hold the previous, current and next photo. The pager rests on the
 * middle page. When a drag or snap reaches either end, the current index moves by one and the
 * photos are handed out again, so paging wraps around the list. Mouse events reach the browser
 * through an event filter on each page. The browser fades in when a page shows its image, fades
 * out and deletes itself on a single tap, follows download notifications and saves the current
 * image in the background.
 */
#include "ui/LYPhotoBrowser.h"

#include "platform/base/Application.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PhotoAlbum.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/DoughnutChart.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/LYPhoto.h"
#include "ui/LYZoomingImageView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// Durations of the closing fade, the save message's fade-in and the snap after a drag.
constexpr int FadeMs = 400;
constexpr int MaskFadeMs = 800;
constexpr int SnapMs = 250;
constexpr int PageControlHeight = 37;
// A drag past this share of the page width turns to the neighbour.
constexpr double TurnShare = 0.2;

// The window the browser covers is the application delegate's window when there is one, otherwise
// the key window. With neither, showPhotos opens nothing.
QWidget *applicationWindow()
{
    if (auto *delegate = dynamic_cast<WindowApplicationDelegate *>(Application::sharedApplication()->delegate())) {
        if (delegate->window())
            return delegate->window();
    }
    return Window::keyWindow();
}

// Builds the 1-based position, so the third of five photos reads "3/5".
QString positionText(qsizetype position, qsizetype total)
{
    return u"%1/%2"_s.arg(position).arg(total);
}

} // namespace

LYPhotoBrowser *LYPhotoBrowser::showPhotos(const Photos &photos, qsizetype index, LYPhotoBrowserCountType countType)
{
    // Checked before anything is built, so an out-of-range index or an empty list creates no
    // browser and returns null.
    if (index < 0 || index >= photos.size())
        return nullptr;
    QWidget *window = applicationWindow();
    if (!window)
        return nullptr;
    // The browser is a child of the window and deletes itself when closed, so callers need not
    // keep the returned pointer.
    auto *browser = new LYPhotoBrowser(window);
    browser->openPhotos(photos, index, countType);
    return browser;
}

LYPhotoBrowser::LYPhotoBrowser(QWidget *window)
    : QWidget(window)
{
    setup(window);
}

LYPhotoBrowser::~LYPhotoBrowser() = default;

void LYPhotoBrowser::setup(QWidget *window)
{
    ViewStyle::setBackgroundColor(this, Qt::black);
    // The browser starts fully transparent and lets clicks through. It fades in only when a page
    // reports its image appearing.
    setAlpha(0.0);
    m_isScroll = false;
    m_currentPage = 0;
    setGeometry(window ? window->rect() : QRect(0, 0, Window::Width, Window::Height));
    // The filter lets the browser follow the window's size; see eventFilter.
    if (window)
        window->installEventFilter(this);

    m_browserScrollView = new QWidget(this);
    m_pagerContent = new QWidget(m_browserScrollView);
    // The pages are parented to m_pagerContent, so it must be created first.
    reUseZoomingImageView();

    m_pageController = new PageControl(this);
    m_pageController->setCurrentPageIndicatorTintColor(QColor(255, 165, 0));
    m_pageController->setPageIndicatorTintColor(QColor(0xD3, 0xD3, 0xD3));

    m_percentageDoughnut = new DoughnutChart(this);
    m_percentageDoughnut->setAnimatesBegining(false);
    m_percentageDoughnut->setPercentage(0.5);
    m_percentageDoughnut->setLineWidthRatio(0.15);
    m_percentageDoughnut->setAnimationDuration(2.0);
    m_percentageDoughnut->setDecimalPlaces(1);
    m_percentageDoughnut->setShowsText(true);
    m_percentageDoughnut->setTextFont(ViewStyle::systemFont(25));
    m_percentageDoughnut->setTextColor(Qt::white);
    m_percentageDoughnut->setFillColor(QColor(255, 165, 0));
    m_percentageDoughnut->setUnfillColor(DoughnutChart::defaultUnfillColor());
    // The doughnut stays hidden until a download notification for the current photo arrives.
    m_percentageDoughnut->setGradientColors(Qt::green, DoughnutChart::defaultUnfillColor());
    m_percentageDoughnut->hide();

    m_countLabel = new QLabel(this);
    m_countLabel->setFont(ViewStyle::systemFont(16));
    m_countLabel->setAlignment(Qt::AlignCenter);
    ViewStyle::setTextColor(m_countLabel, Qt::white);
    // The count label and the mask take no mouse input, so presses fall through to whatever lies
    // beneath them.
    m_countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_saveButton = new QPushButton(u"保存"_s, this);
    m_saveButton->setFont(ViewStyle::systemFont(14));
    ViewStyle::FlatLook saveLook{QColor(68, 68, 68, 153), Qt::white, QColor(Qt::lightGray)};
    saveLook.cornerRadius = 4;
    saveLook.pressedText = QColor(0xFF, 0xA5, 0x00); // orange
    ViewStyle::setFlatLook(m_saveButton, saveLook);
    connect(m_saveButton, &QPushButton::clicked, this, &LYPhotoBrowser::saveCurrentImage);

    m_maskViewLabel = new QLabel(this);
    m_maskViewLabel->setFont(ViewStyle::systemFont(16));
    m_maskViewLabel->setAlignment(Qt::AlignCenter);
    ViewStyle::FlatLook maskLook{QColor(0, 0, 0, 153), Qt::white};
    maskLook.cornerRadius = 4;
    ViewStyle::setFlatLook(m_maskViewLabel, maskLook);
    m_maskViewLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The mask fades through its own opacity effect and starts invisible.
    m_maskOpacity = new QGraphicsOpacityEffect(m_maskViewLabel);
    m_maskOpacity->setOpacity(0.0);
    m_maskViewLabel->setGraphicsEffect(m_maskOpacity);

    // Runs here with the window's size; resizeEvent runs it again on every resize.
    setFrameForSubViews();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kPhotoBrowserBeginDownLoding);
    center.removeObserver(this, kPhotoBrowserDidCompletedDownLoded);
    center.addObserver(this, kPhotoBrowserBeginDownLoding, [this](const Notification &n) { beginDownloading(n); });
    center.addObserver(this, kPhotoBrowserDidCompletedDownLoded,
                       [this](const Notification &) { didCompleteDownloading(); });

    // Shown only when there is a window to cover.
    if (window) {
        raise();
        show();
    }
}

void LYPhotoBrowser::reUseZoomingImageView()
{
    // Three pages, tagged 0, 1 and 2, sit side by side in m_pagerContent; tag 1 always holds the
    // current photo.
    for (int tag = 0; tag < 3; ++tag) {
        auto *page = new LYZoomingImageView(m_pagerContent);
        page->setTag(tag);
        page->setGeometry(tag * width(), 0, width(), height());
        ViewStyle::setBackgroundColor(page, Qt::black);
        page->installEventFilter(this);
        // A single tap on any page closes the browser from that page.
        connect(page, &LYZoomingImageView::singleTapped, this, [this, page] { closeBrowser(page); });
        connect(page, &LYZoomingImageView::imageAppearing, this, [this](int milliseconds) {
            // Once closing has started, a page appearing no longer fades the browser back in.
            if (!m_closing)
                animateAlpha(1.0, milliseconds);
        });
        m_pages.append(page);
    }
}

void LYPhotoBrowser::setFrameForSubViews()
{
    const int w = width();
    const int h = height();
    m_browserScrollView->setGeometry(rect());
    for (LYZoomingImageView *page : std::as_const(m_pages))
        page->setGeometry(page->tag() * w, 0, w, h);
    m_pagerContent->resize(3 * w, h);
    // With a height of 800, the page control runs from y 755 to 792, 60 in from each side, and the
    // save button sits at (8, 755), 40 by 30.
    m_pageController->setGeometry(60, h - 8 - PageControlHeight, w - 120, PageControlHeight);
    m_countLabel->setGeometry(60, h - 8 - 40, w - 120, 40);
    m_percentageDoughnut->setGeometry(w / 2 - 30, h / 2 - 30, 60, 60);
    m_saveButton->setGeometry(8, h - 15 - 30, 40, 30);
    m_maskViewLabel->setGeometry(w / 2 - 50, h / 2 - 20, 100, 40);
    // Recentres the pager on the middle page after every relayout.
    setContentOffset(w);
}

void LYPhotoBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setFrameForSubViews();
}

bool LYPhotoBrowser::openPhotos(const Photos &photos, qsizetype index, LYPhotoBrowserCountType countType)
{
    // The browser already exists here, so a bad index hides it and schedules its deletion.
    if (index < 0 || index >= photos.size()) {
        hide();
        deleteLater();
        return false;
    }
    m_photos = photos;
    m_currentPage = index;
    // With one photo there is no paging. The dots get no pages, the count label keeps no text, and
    // all three pages show the same photo.
    m_scrollEnabled = photos.size() >= 2;
    if (m_scrollEnabled) {
        m_pageController->setNumberOfPages(int(photos.size()));
        m_countLabel->setText(positionText(index + 1, photos.size()));
    } else {
        m_pageController->setNumberOfPages(0);
    }
    configurePhotoBrowserCountType(countType);
    photoBrowserDidShowCurrentImage();
    return true;
}

void LYPhotoBrowser::configurePhotoBrowserCountType(LYPhotoBrowserCountType countType)
{
    switch (countType) {
    case LYPhotoBrowserCountTypeNone:
        m_pageController->hide();
        m_countLabel->hide();
        return;
    case LYPhotoBrowserCountTypeCountLabel:
        m_pageController->hide();
        m_countLabel->show();
        return;
    case LYPhotoBrowserCountTypePageControl:
        break;
    }
    // Values without a style of their own show the dots.
    m_pageController->show();
    m_countLabel->hide();
}

// Wraps any index into the list, negatives included. With 5 photos, −1 becomes 4 and 5 becomes 0;
// an empty list gives 0.
qsizetype LYPhotoBrowser::wrapped(qsizetype index) const
{
    const qsizetype count = m_photos.size();
    return count == 0 ? 0 : ((index % count) + count) % count;
}

void LYPhotoBrowser::photoBrowserDidShowCurrentImage()
{
    if (m_photos.isEmpty())
        return;
    for (LYZoomingImageView *page : std::as_const(m_pages)) {
        page->setIsScroll(m_isScroll);
        // The page tagged t shows photo current + t − 1, so with 5 photos and current 4 the pages
        // show 3, 4 and 0.
        page->setPhoto(m_photos.at(wrapped(page->tag() + m_currentPage - 1)));
    }
    // Resets the pager onto the middle page, which shows the current photo.
    setContentOffset(m_browserScrollView->width());
}

void LYPhotoBrowser::setContentOffset(double offset)
{
    m_contentOffset = offset;
    // The content moves left by the offset, so an offset of one page width shows the middle page.
    m_pagerContent->move(-qRound(offset), 0);
    scrollViewDidScroll();
}

void LYPhotoBrowser::scrollViewDidScroll()
{
    const double pageWidth = m_browserScrollView->width();
    if (m_photos.isEmpty() || pageWidth <= 0)
        return;
    // Runs before the wrap check below. When that check fires, it comes back here through
    // setContentOffset with the new page and updates the dots and the label again.
    m_pageController->setCurrentPage(int(wrapped(m_currentPage)));
    m_countLabel->setText(positionText(m_pageController->currentPage() + 1, m_photos.size()));
    // Handing the photos out again recentres the pager, so paging never runs out.
    if (m_contentOffset >= 2 * pageWidth) {
        m_currentPage = wrapped(m_currentPage + 1);
        photoBrowserDidShowCurrentImage();
    } else if (m_contentOffset <= 0) {
        m_currentPage = wrapped(m_currentPage - 1);
        photoBrowserDidShowCurrentImage();
    }
}

void LYPhotoBrowser::scrollViewWillBeginDragging()
{
    m_isScroll = true;
}

// Any zoomed page is set back to its smallest scale when a drag ends, before the snap.
void LYPhotoBrowser::scrollViewDidEndDragging()
{
    for (LYZoomingImageView *page : std::as_const(m_pages)) {
        if (page->zoomScale() > page->minimumZoomScale()) {
            page->setZoomScale(page->minimumZoomScale(), false);
            page->setContentOffset(QPointF());
        }
    }
    const double pageWidth = m_browserScrollView->width();
    double target = pageWidth;
    // A drag turns the page only past 20% of the width. With a width of 400, the offset must pass
    // 480 to go forward or fall below 320 to go back; otherwise it snaps back to 400.
    if (m_contentOffset > pageWidth * (1 + TurnShare))
        target = 2 * pageWidth;
    else if (m_contentOffset < pageWidth * (1 - TurnShare))
        target = 0;
    // Without animation time the offset jumps and the drag ends at once.
    const int ms = Animations::duration(true, SnapMs);
    if (ms == 0) {
        setContentOffset(target);
        scrollViewDidEndDecelerating();
        return;
    }
    auto *snap = new QVariantAnimation(this);
    snap->setDuration(ms);
    snap->setStartValue(m_contentOffset);
    snap->setEndValue(target);
    snap->setEasingCurve(QEasingCurve::OutCubic);
    connect(snap, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setContentOffset(value.toDouble()); });
    // Reaching 0 or two page widths during the snap already moves the current photo in
    // scrollViewDidScroll. Finishing then clears m_isScroll and recentres.
    connect(snap, &QVariantAnimation::finished, this, &LYPhotoBrowser::scrollViewDidEndDecelerating);
    // Kept so that a new drag can stop the snap before it ends.
    m_deceleration = snap;
    snap->start(QAbstractAnimation::DeleteWhenStopped);
}

void LYPhotoBrowser::scrollViewDidEndDecelerating()
{
    m_isScroll = false;
    setContentOffset(m_browserScrollView->width());
}

bool LYPhotoBrowser::handlePagerDrag(LYZoomingImageView *page, QEvent *event)
{
    // eventFilter passes only press, move and release events here, so the cast holds.
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_pagePressed = true;
            m_draggingPager = false;
            m_dragStart = m_dragLast = mouse->globalPosition();
        }
        // The press is never consumed, so the page still gets it for its own zooming and taps.
        return false;
    case QEvent::MouseMove: {
        if (!m_pagePressed)
            return false;
        const QPointF position = mouse->globalPosition();
        if (!m_draggingPager) {
            const QPointF moved = position - m_dragStart;
            // The pager moves only on a horizontal drag of a page at its smallest scale.
            const bool zoomed = page->zoomScale() > page->minimumZoomScale();
            // Until the pager drag starts, every move passes on to the page.
            if (!m_scrollEnabled || zoomed || qAbs(moved.x()) < QApplication::startDragDistance()
                || qAbs(moved.x()) <= qAbs(moved.y()))
                return false;
            m_draggingPager = true;
            if (m_deceleration)
                m_deceleration->stop();
            scrollViewWillBeginDragging();
        }
        const double pageWidth = m_browserScrollView->width();
        // Dragging right lowers the offset, towards the previous photo. The offset is held between
        // 0 and two page widths, the two ends where scrollViewDidScroll turns the page.
        setContentOffset(qBound(0.0, m_contentOffset - (position.x() - m_dragLast.x()), 2 * pageWidth));
        m_dragLast = position;
        // Once the pager is dragging, moves are consumed so that the page does not react too.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_pagePressed || mouse->button() != Qt::LeftButton)
            return false;
        m_pagePressed = false;
        // A release with no pager drag goes on to the page, for example as a tap.
        if (!m_draggingPager)
            return false;
        m_draggingPager = false;
        scrollViewDidEndDragging();
        return true;
    default:
        return false;
    }
}

bool LYPhotoBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // The browser takes the window's new size; the resize event still reaches the window.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
        || event->type() == QEvent::MouseButtonRelease;
    // While closing, drags are no longer handled and events go straight on to the pages.
    if (mouse && !m_closing) {
        for (LYZoomingImageView *page : std::as_const(m_pages)) {
            if (page == watched)
                return handlePagerDrag(page, event);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LYPhotoBrowser::beginDownloading(const Notification &notification)
{
    const auto photo = notification.userInfo.value(u"photo"_s).value<std::shared_ptr<LYPhoto>>();
    // The doughnut shows progress only for the photo now on screen, matched by shared-pointer
    // identity; notifications for any other photo hide it.
    if (!m_photos.isEmpty() && photo && photo == m_photos.at(m_currentPage)) {
        m_percentageDoughnut->setPercentage(notification.userInfo.value(u"progress"_s).toDouble());
        m_percentageDoughnut->show();
    } else {
        m_percentageDoughnut->hide();
    }
}

void LYPhotoBrowser::didCompleteDownloading()
{
    m_percentageDoughnut->hide();
}

void LYPhotoBrowser::saveCurrentImage()
{
    if (m_photos.isEmpty())
        return;
    // The album gets its own copy of the pixels and settles its folder here, on the main thread.
    const QImage image = m_photos.at(m_currentPage)->image().copy();
    const PhotoAlbum album;
    // The save's result goes to the second lambda, which shows the mask with the success or
    // failure text.
    Dispatch::background<bool>(
        this, [album, image] { return album.saveImage(image); },
        [this](bool saved) { showCompletedMaskWithText(saved ? u"保存成功"_s : u"保存失败"_s); });
}

void LYPhotoBrowser::showCompletedMaskWithText(const QString &text)
{
    m_maskViewLabel->setText(text);
    // A new message stops the running fade and starts again from the mask's current opacity.
    if (m_maskAnimation)
        m_maskAnimation->stop();
    const int ms = Animations::duration(true, MaskFadeMs);
    // With no animation time the mask is simply kept hidden.
    if (ms == 0) {
        m_maskOpacity->setOpacity(0.0);
        return;
    }
    auto *fade = new QPropertyAnimation(m_maskOpacity, "opacity", this);
    fade->setDuration(ms);
    fade->setStartValue(m_maskOpacity->opacity());
    fade->setEndValue(1.0);
    // The mask fades in and, once at full opacity, disappears at once.
    connect(fade, &QPropertyAnimation::finished, this, [this] { m_maskOpacity->setOpacity(0.0); });
    m_maskAnimation = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void LYPhotoBrowser::setAlpha(double alpha)
{
    m_alpha = alpha;
    // The opacity effect is there only while the browser is not opaque: once it has painted a
    // widget, merely disabling it leaves the window's own image of the browser stale (the screen
    // below shows through), while taking it away repaints the browser whole.
    if (alpha >= 1.0) {
        setGraphicsEffect(nullptr);
        m_opacity = nullptr;
    } else {
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacity);
        }
        m_opacity->setOpacity(alpha);
    }
    // Fully transparent, the browser lets touches through to the screen below.
    setAttribute(Qt::WA_TransparentForMouseEvents, alpha <= 0.0);
}

void LYPhotoBrowser::animateAlpha(double alpha, int milliseconds, std::function<void()> done)
{
    // Only one alpha fade runs at a time; a new call replaces the running one and starts from the
    // current alpha.
    if (m_alphaAnimation)
        m_alphaAnimation->stop();
    // A zero duration sets the alpha at once and calls done straight away.
    if (milliseconds <= 0) {
        setAlpha(alpha);
        if (done)
            done();
        return;
    }
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(milliseconds);
    fade->setStartValue(m_alpha);
    fade->setEndValue(alpha);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setAlpha(value.toDouble()); });
    if (done)
        connect(fade, &QVariantAnimation::finished, this, std::move(done));
    m_alphaAnimation = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void LYPhotoBrowser::closeBrowser(LYZoomingImageView *page)
{
    // Ignores a second tap while the fade-out is running.
    if (m_closing)
        return;
    m_closing = true;
    const int ms = Animations::duration(true, FadeMs);
    // The tapped page unzooms over the same time as the fade, after which the browser hides and
    // deletes itself.
    page->resetZoom(ms);
    animateAlpha(0.0, ms, [this] {
        hide();
        deleteLater();
    });
}
