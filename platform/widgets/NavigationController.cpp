/*
 * A Screen that holds a stack of Screens and shows the top one below a NavigationBar. Screens
 * enter through adopt, which reparents them into the content widget and refreshes the bar whenever
 * their title or items change. Push, pop and setViewControllers bracket each change with
 * beginAppearance and endAppearance on the screens involved, only while the controller itself is
 * visible. An animated push slides the new screen in from the right, an animated pop slides the
 * leaving one out to the right, and the closing work runs when the slide ends, or at once without
 * one. The stack holds QPointers, so entries can become null; topViewController and
 * viewControllers skip them.
 */
#include "platform/widgets/NavigationController.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/NavigationBar.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

NavigationController::NavigationController(Screen *rootViewController, QWidget *parent)
    : Screen(parent)
{
    m_bar = new NavigationBar(this);
    m_content = new QWidget(this);
    // The bar's back button always pops with animation.
    connect(m_bar, &NavigationBar::backRequested, this, [this] { popViewControllerAnimated(true); });
    if (rootViewController)
        pushViewController(rootViewController, false);
}

NavigationController::~NavigationController() = default;

void NavigationController::adopt(Screen *screen)
{
    screen->setParent(m_content);
    screen->setNavigationController(this);
    // The screen takes the content area's size at once, before it is laid out or shown.
    screen->setGeometry(contentRect());
    connect(screen, &Screen::titleChanged, this, [this] { refreshBar(); });
    connect(screen, &Screen::barItemsChanged, this, [this] { refreshBar(); });
}

QRect NavigationController::contentRect() const
{
    return QRect(QPoint(0, 0), m_content->size());
}

void NavigationController::pushViewController(Screen *screen, bool animated)
{
    // A null screen, or one already on the stack, is ignored, so no screen appears twice.
    if (!screen || m_stack.contains(screen))
        return;
    Screen *previous = topViewController();
    adopt(screen);
    m_stack.append(screen);
    screen->loadViewIfNeeded();
    const bool visible = isVisible();
    if (visible && previous)
        previous->beginAppearance(false, animated);
    if (visible)
        screen->beginAppearance(true, animated);
    // layoutScreens shows only the new top and hides the previous screen; raise puts the new one
    // above.
    layoutScreens();
    refreshBar();
    screen->show();
    screen->raise();
    emit stackChanged();
    const int ms = visible ? Animations::duration(animated) : 0;
    // While sliding, the previous screen is shown again so it stays visible under the incoming
    // one.
    if (ms > 0 && previous)
        previous->show();
    // QPointers let finish cope with either screen being deleted during the slide; previous is
    // hidden unless it has become the top again meanwhile.
    auto finish = [this, previous = QPointer<Screen>(previous), screen = QPointer<Screen>(screen), animated, visible] {
        m_transitioning = false;
        if (previous && previous != topViewController())
            previous->hide();
        if (visible && previous)
            previous->endAppearance(false, animated);
        if (visible && screen)
            screen->endAppearance(true, animated);
    };
    if (ms == 0) {
        finish();
        return;
    }
    m_transitioning = true;
    // Parented to the screen, the animation goes with it, and it deletes itself when stopped; it
    // starts one content width to the right, off screen.
    auto *slide = new QPropertyAnimation(screen, "pos", screen);
    slide->setDuration(ms);
    slide->setStartValue(QPoint(m_content->width(), 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QPropertyAnimation::finished, this, finish);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

Screen *NavigationController::popViewControllerAnimated(bool animated)
{
    // The root is never popped: with fewer than two screens nothing happens.
    if (m_stack.size() < 2)
        return nullptr;
    Screen *top = topViewController();
    // Pops to the second from the top: for [A, B, C] the stack becomes [A, B] and C is returned.
    const QList<Screen *> popped = popToViewController(m_stack.at(m_stack.size() - 2), animated);
    return popped.isEmpty() ? nullptr : top;
}

QList<Screen *> NavigationController::popToViewController(Screen *screen, bool animated)
{
    const int index = m_stack.indexOf(screen);
    // An unknown screen, or the one already on top, changes nothing and returns an empty list.
    if (index < 0 || index == m_stack.size() - 1)
        return {};
    QList<Screen *> popped;
    for (int i = index + 1; i < m_stack.size(); ++i) {
        if (m_stack.at(i))
            popped.append(m_stack.at(i));
    }
    Screen *leaving = topViewController();
    // Truncated before layout and the bar refresh, so both see `screen` as the top.
    m_stack.resize(index + 1);
    const bool visible = isVisible();
    if (visible && leaving)
        leaving->beginAppearance(false, animated);
    if (visible)
        screen->beginAppearance(true, animated);
    screen->show();
    layoutScreens();
    refreshBar();
    emit stackChanged();
    const int ms = visible ? Animations::duration(animated) : 0;
    // The leaving screen is shown and raised over its successor so it slides off on top of it.
    if (leaving && ms > 0) {
        leaving->show();
        leaving->raise();
    }
    auto finish = [this, leaving = QPointer<Screen>(leaving), screen = QPointer<Screen>(screen), popped, animated,
                   visible] {
        m_transitioning = false;
        if (visible && leaving)
            leaving->endAppearance(false, animated);
        if (visible && screen)
            screen->endAppearance(true, animated);
        // Deletion waits for the end of the slide, so the leaving screen stays alive while it
        // moves.
        discard(popped);
    };
    // Without a leaving screen there is nothing to slide.
    if (ms == 0 || !leaving) {
        finish();
        return popped;
    }
    m_transitioning = true;
    auto *slide = new QPropertyAnimation(leaving, "pos", leaving);
    slide->setDuration(ms);
    slide->setStartValue(QPoint(0, 0));
    slide->setEndValue(QPoint(m_content->width(), 0));
    connect(slide, &QPropertyAnimation::finished, this, finish);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    return popped;
}

void NavigationController::discard(const QList<Screen *> &screens)
{
    for (Screen *s : screens) {
        s->hide();
        s->setNavigationController(nullptr);
        s->deleteLater();
    }
}

QList<Screen *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.isEmpty())
        return {};
    return popToViewController(m_stack.first(), animated);
}

QList<Screen *> NavigationController::viewControllers() const
{
    QList<Screen *> screens;
    for (const QPointer<Screen> &s : m_stack) {
        if (s)
            screens.append(s);
    }
    return screens;
}

void NavigationController::setViewControllers(const QList<Screen *> &screens, bool animated)
{
    QList<Screen *> leaving;
    for (Screen *s : viewControllers()) {
        // Only screens missing from the new list are discarded; those in both stay.
        if (!screens.contains(s))
            leaving.append(s);
    }
    Screen *oldTop = topViewController();
    m_stack.clear();
    for (Screen *s : screens) {
        // Screens this controller already holds keep their existing connections and are not
        // adopted a second time.
        if (s->navigationController() != this)
            adopt(s);
        m_stack.append(s);
        s->loadViewIfNeeded();
    }
    Screen *newTop = topViewController();
    const bool visible = isVisible();
    // No slide here: each begin call is followed by its end call within this same call, and
    // `animated` is only passed along.
    if (visible && oldTop != newTop) {
        if (oldTop)
            oldTop->beginAppearance(false, animated);
        if (newTop)
            newTop->beginAppearance(true, animated);
    }
    layoutScreens();
    refreshBar();
    if (visible && oldTop != newTop) {
        if (oldTop)
            oldTop->endAppearance(false, animated);
        if (newTop)
            newTop->endAppearance(true, animated);
    }
    discard(leaving);
    emit stackChanged();
}

Screen *NavigationController::topViewController() const
{
    for (qsizetype i = m_stack.size() - 1; i >= 0; --i) {
        if (m_stack.at(i))
            return m_stack.at(i);
    }
    return nullptr;
}

Screen *NavigationController::visibleViewController() const
{
    Screen *top = topViewController();
    // A screen presented on the controller wins; otherwise the chain of screens presented from the
    // top is followed to its end.
    if (presentedViewController())
        return presentedViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void NavigationController::layoutScreens()
{
    Screen *top = topViewController();
    const bool barHidden = top && top->navigationBarHidden();
    m_bar->setVisible(!barHidden);
    const int barHeight = barHidden ? 0 : NavigationBar::Height;
    // The bar keeps its full height even when hidden; only the content's top moves up to 0.
    m_bar->setGeometry(0, 0, width(), NavigationBar::Height);
    m_content->setGeometry(0, barHeight, width(), height() - barHeight);
    for (Screen *s : viewControllers()) {
        s->setGeometry(contentRect());
        // Every screen but the top is hidden, which is why an animated push shows the previous
        // screen again after this.
        s->setVisible(s == top);
    }
}

void NavigationController::refreshBar()
{
    Screen *top = topViewController();
    m_bar->showItemsOf(top, m_stack.size() > 1);
    // Laid out again after the bar, since the new top may hide the bar.
    layoutScreens();
}

void NavigationController::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    layoutScreens();
}

void NavigationController::viewWillAppear(bool animated)
{
    // The controller's own appearance events are passed on to its top screen, and the three
    // methods below do the same.
    if (Screen *top = topViewController())
        top->beginAppearance(true, animated);
}

void NavigationController::viewDidAppear(bool animated)
{
    if (Screen *top = topViewController())
        top->endAppearance(true, animated);
}

void NavigationController::viewWillDisappear(bool animated)
{
    if (Screen *top = topViewController())
        top->beginAppearance(false, animated);
}

void NavigationController::viewDidDisappear(bool animated)
{
    if (Screen *top = topViewController())
        top->endAppearance(false, animated);
}
