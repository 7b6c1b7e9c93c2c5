/*
 * Shows a content widget on a white board over the key window, above a backdrop, and later tears
 * it all down. Presenting reparents the container and the content, pins the container and backdrop
 * to the window, and moves the board from its Start place to Shown. Dismissing moves the board to
 * Back or Leaving. boardFrame works out each place from the theme, animate slides the board while
 * fading the backdrop, and finishDismissing deletes the views and the container. The delegate
 * hears before and after both showing and dismissing.
 */
#include "ui/RJPopViewContainer.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/RJPopViewContainerDelegate.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

RJPopViewContainer::RJPopViewContainer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("popViewContainer"));
}

RJPopViewContainer::~RJPopViewContainer() = default;

QWidget *RJPopViewContainer::backgroundView()
{
    if (!m_backgroundView) {
        m_backgroundView = new QWidget(this);
        m_backgroundView->setObjectName(QStringLiteral("popViewBackground"));
        // The colour is fixed now; a later change of the theme waits for the next showing.
        QColor color = Qt::transparent;
        // A plain popup gets a white backdrop and a black mask a half-transparent black one. Any
        // other combination gets a transparent backdrop, which still receives taps.
        if (m_theme.popupStyle == RJPopViewContainerPopupStylePlain)
            color = Qt::white;
        else if (m_theme.maskType == RJPopViewContainerMaskTypeBlack)
            color = QColor(0, 0, 0, 128);
        ViewStyle::setBackgroundColor(m_backgroundView, color);
        // The effect starts at 0; animate fades it to 1 on showing and back to 0 on dismissing.
        m_backdropOpacity = new QGraphicsOpacityEffect(m_backgroundView);
        m_backdropOpacity->setOpacity(0);
        m_backgroundView->setGraphicsEffect(m_backdropOpacity);
        m_backgroundView->installEventFilter(this);
    }
    return m_backgroundView;
}

QWidget *RJPopViewContainer::contentBoardView()
{
    if (!m_contentBoardView) {
        m_contentBoardView = new QWidget(this);
        m_contentBoardView->setObjectName(QStringLiteral("popViewContentBoard"));
        ViewStyle::setBackgroundColor(m_contentBoardView, Qt::white);
        // The board is filtered so that eventFilter rebuilds the rounded mask on each resize.
        m_contentBoardView->installEventFilter(this);
    }
    return m_contentBoardView;
}

QWidget *RJPopViewContainer::currentWindow()
{
    // The key window is looked up once and kept. A null result is looked up again on the next
    // call.
    if (!m_currentWindow)
        m_currentWindow = Window::keyWindow();
    return m_currentWindow;
}

double RJPopViewContainer::contentBoardCornerRadius() const
{
    return m_theme.popupStyle == RJPopViewContainerPopupStyleCard ? m_theme.cornerRadius : 0;
}

// For a sheet, Start is just below the window and Shown is flush with the bottom, so a 300-high
// content in an 800-high window sits at y 500. Back drops below the window again and Leaving goes
// off the top, both keeping the board's current height.
QRectF RJPopViewContainer::boardFrame(BoardPlace place, const QSizeF &window, const QRectF &current) const
{
    const double w = window.width();
    const double h = window.height();
    const double content = m_contentHeight;
    if (m_theme.popupStyle == RJPopViewContainerPopupStyleSheet) {
        switch (place) {
        case BoardPlace::Start:
            return {0, h, w, content};
        case BoardPlace::Shown:
            return {0, h - content, w, content};
        case BoardPlace::Back:
            return {0, h, w, current.height()};
        case BoardPlace::Leaving:
            return {0, -current.height(), w, current.height()};
        }
    }
    const bool centredCard = m_theme.popupStyle == RJPopViewContainerPopupStyleCard
        && m_theme.presentationStyle == RJPopViewContainerPresentationStyleCentre;
    if (centredCard) {
        switch (place) {
        case BoardPlace::Start:
            // A centred card starts above the window at x 0. It moves to x 10 with a 10-point
            // margin on each side, centred vertically: (800 - 300) / 2 = 250.
            return {0, -content, w - 20, content};
        case BoardPlace::Shown:
            return {10, (h - content) / 2, w - 20, content};
        case BoardPlace::Back:
            // A card fades out where it is, with its backdrop.
            return current;
        case BoardPlace::Leaving:
            return {10, h, w - 20, current.height()};
        }
    }
    // Styles no screen uses keep the board where it is.
    return current;
}

void RJPopViewContainer::setBoardPlace(BoardPlace place)
{
    m_boardPlace = place;
    // The board's current frame is passed in, so Back and Leaving keep its height and a card's
    // Back leaves it in place.
    m_boardFrame = boardFrame(place, QSizeF(size()), m_boardFrame);
}

void RJPopViewContainer::presentPopViewContainerAnimated(bool animated, QWidget *contentView)
{
    // One showing per container; callers make a new one each time.
    if (m_presented || !contentView)
        return;
    QWidget *window = currentWindow();
    if (!window) {
        // Nowhere to show: nothing holds the container or its content, so they go.
        contentView->deleteLater();
        deleteLater();
        return;
    }
    m_presented = true;
    const QSize contentSize = contentView->size();
    m_contentHeight = contentSize.height();

    setParent(window);
    FrameConstraint::pinEdges(this, 0, 0, 0, 0);
    QWidget *backdrop = backgroundView();
    FrameConstraint::pinEdges(backdrop, 0, 0, 0, 0);
    QWidget *board = contentBoardView();
    contentView->setParent(board);
    contentView->setGeometry(QRect(QPoint(0, 0), contentSize));
    // The content keeps its own size inside the board, and its height becomes m_contentHeight,
    // which the board's places use.
    contentView->setFixedSize(contentSize);
    contentView->show();
    applyCornerRadius();

    // The board starts outside the window and keeps to its place whenever the window resizes.
    m_boardFrame = QRectF(QPointF(0, 0), QSizeF(contentSize));
    m_boardPlace = BoardPlace::Start;
    // While an animation runs, the stored target frame is returned unchanged instead of being
    // recomputed for the new window size.
    FrameConstraint::keep(board, [this](const QSize &window, const QSize &) {
        if (!m_animation)
            m_boardFrame = boardFrame(m_boardPlace, QSizeF(window), m_boardFrame);
        return m_boardFrame.toRect();
    });
    show();
    raise();
    // This only stores the Shown frame; animate then moves the board there.
    setBoardPlace(BoardPlace::Shown);

    if (m_delegate)
        m_delegate->popViewContainerWillPresent(this);
    animate(animated, 1.0, [this] {
        m_isShowing = true;
        if (m_delegate)
            m_delegate->popViewContainerDidPresent(this);
    });
}

void RJPopViewContainer::dismissPopViewContainerAnimated(bool animated)
{
    if (!m_presented || m_dismissing)
        return;
    m_dismissing = true;
    // Stopping the showing animation skips its completion, so DidPresent does not follow. The
    // board's geometry at that moment is the frame that Back or Leaving starts from.
    if (m_animation)
        m_animation->stop();
    if (m_contentBoardView)
        m_boardFrame = QRectF(m_contentBoardView->geometry());
    setBoardPlace(m_theme.dismissesOppositeDirection ? BoardPlace::Leaving : BoardPlace::Back);
    if (m_delegate)
        m_delegate->popViewContainerWillDismiss(this);
    animate(animated, 0.0, [this] { finishDismissing(); });
}

void RJPopViewContainer::animate(bool animated, double backdropOpacity, std::function<void()> done)
{
    // With a zero duration, done runs synchronously, so finishDismissing can complete inside the
    // dismiss call.
    const int ms = Animations::duration(animated, animationMilliseconds);
    if (ms == 0) {
        m_backdropOpacity->setOpacity(backdropOpacity);
        m_contentBoardView->setGeometry(m_boardFrame.toRect());
        done();
        return;
    }
    auto *group = new QParallelAnimationGroup(this);
    auto *fade = new QPropertyAnimation(m_backdropOpacity, "opacity", group);
    fade->setDuration(ms);
    fade->setEndValue(backdropOpacity);
    auto *move = new QPropertyAnimation(m_contentBoardView, "geometry", group);
    move->setDuration(ms);
    move->setEndValue(m_boardFrame.toRect());
    group->addAnimation(fade);
    group->addAnimation(move);
    m_animation = group;
    // m_animation is cleared before done, so resize tracking goes back to recomputing the frame
    // from the place.
    connect(group, &QAbstractAnimation::finished, this, [this, done = std::move(done)] {
        m_animation = nullptr;
        done();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void RJPopViewContainer::finishDismissing()
{
    hide();
    // Reparenting to null takes the container out of the window's children; the deleteLater at the
    // end frees it.
    setParent(nullptr);
    // Later: the last touch on the backdrop may still be on its way through it.
    m_backgroundView->deleteLater();
    m_backgroundView = nullptr;
    m_backdropOpacity = nullptr;
    m_contentBoardView->deleteLater();
    m_contentBoardView = nullptr;
    m_isShowing = false;
    if (m_delegate)
        m_delegate->popViewContainerDidDismiss(this);
    // Nobody else holds a shown container: it goes with its showing.
    deleteLater();
}

void RJPopViewContainer::applyCornerRadius()
{
    const double radius = contentBoardCornerRadius();
    if (radius <= 0) {
        m_contentBoardView->clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(m_contentBoardView->rect()), radius, radius);
    // The mask is a polygon of the rounded rectangle, so the corners are clipped without
    // antialiasing.
    m_contentBoardView->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool RJPopViewContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentBoardView && event->type() == QEvent::Resize)
        applyCornerRadius();
    // A touch that began on the backdrop ends there: the pointer stays with the view it pressed.
    if (watched == m_backgroundView && event->type() == QEvent::MouseButtonRelease
        && m_theme.shouldDismissOnBackgroundTouch)
        dismissPopViewContainerAnimated(true);
    // The base filter's result is returned, so the watched views still get their events.
    return QWidget::eventFilter(watched, event);
}
