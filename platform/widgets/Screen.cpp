/*
 * Implements screens that build their view lazily, find their navigation stack through themselves
 * or their ancestors, and present other screens modally over the window. Presenter and presented
 * are linked through m_presented and m_presenting. The presented screen is reparented to the
 * window and faded in; dismissing unlinks both first, fades it out and deletes it later. Callbacks
 * run in order: viewDidLoad once, then the will-callback before the fade and the did-callback
 * after it, or right away when Animations::duration() gives 0.
 */
#include "platform/widgets/Screen.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/NavigationController.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

Screen::Screen(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
}

// A presented screen is parented to the window, not to its presenter, so it is deleted here.
Screen::~Screen()
{
    if (m_presented)
        delete m_presented.data();
}

bool Screen::pushOrDiscard(Screen *next, bool animated)
{
    NavigationController *navigation = navigationController();
    if (!next || !navigation) {
        delete next;
        return false;
    }
    navigation->pushViewController(next, animated);
    return true;
}

QWidget *Screen::view()
{
    loadViewIfNeeded();
    return this;
}

void Screen::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before viewDidLoad(), so a view() call made inside it does not load a second time.
    m_viewLoaded = true;
    viewDidLoad();
}

void Screen::setTitle(const QString &title)
{
    // Setting the same title emits nothing.
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void Screen::setLeftBarItems(const QList<QAction *> &items)
{
    // Reparenting makes this screen own the actions; items from an earlier list stay its children
    // and are not deleted here.
    for (QAction *item : items)
        item->setParent(this);
    m_leftBarItems = items;
    emit barItemsChanged();
}

void Screen::setRightBarItems(const QList<QAction *> &items)
{
    for (QAction *item : items)
        item->setParent(this);
    m_rightBarItems = items;
    emit barItemsChanged();
}

void Screen::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    emit barItemsChanged();
}

void Screen::setNavigationBarHidden(bool hidden)
{
    m_navigationBarHidden = hidden;
    emit barItemsChanged();
}

NavigationController *Screen::navigationController() const
{
    // A stack set explicitly wins over the search through ancestors.
    if (m_navigationController)
        return qobject_cast<NavigationController *>(m_navigationController.data());
    // A screen presented inside a second stack, or a child screen, asks its ancestors.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *screen = qobject_cast<Screen *>(w)) {
            // The nearest screen ancestor decides: either it is a NavigationController itself, or
            // its own search goes on up, screen by screen.
            if (auto *nav = qobject_cast<NavigationController *>(screen))
                return nav;
            return screen->navigationController();
        }
    }
    return nullptr;
}

void Screen::setNavigationController(NavigationController *controller)
{
    m_navigationController = controller;
}

void Screen::presentViewController(Screen *screen, bool animated, std::function<void()> completion)
{
    if (!screen)
        return;
    if (m_presented) {
        // One presentation at a time, as on the phone: the newcomer goes over the one shown.
        m_presented->presentViewController(screen, animated, std::move(completion));
        return;
    }
    QWidget *host = window();
    m_presented = screen;
    screen->m_presenting = this;
    // As a child of the top-level window sized to its rect, the presented screen covers the
    // presenter's whole stack.
    screen->setParent(host);
    screen->setGeometry(host->rect());
    screen->loadViewIfNeeded();
    screen->beginAppearance(true, animated);
    screen->show();
    screen->raise();
    const int ms = Animations::duration(animated);
    // With no fade, the did-appear callback and the completion run before this call returns.
    if (ms == 0) {
        screen->endAppearance(true, animated);
        if (completion)
            completion();
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(screen);
    screen->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", screen);
    fade->setDuration(ms);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, screen, [screen, animated, completion = std::move(completion)] {
        // The effect is removed once the fade ends, so the screen paints without it afterwards.
        screen->setGraphicsEffect(nullptr);
        screen->endAppearance(true, animated);
        if (completion)
            completion();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void Screen::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // Asked of a presenter, what it presents goes away; asked of a presented screen,
    // or of a screen inside a presented stack, that presentation goes away.
    Screen *target = m_presented ? m_presented.data() : nullptr;
    // Walks up from this screen to the first screen that was presented.
    for (QWidget *w = this; !target && w; w = w->parentWidget()) {
        auto *screen = qobject_cast<Screen *>(w);
        if (screen && screen->m_presenting)
            target = screen;
    }
    Screen *presenter = target ? target->m_presenting.data() : nullptr;
    if (!presenter) {
        if (completion)
            completion();
        return;
    }
    // The links are cleared before the fade, so a dismiss or present during the fade sees no
    // presentation.
    presenter->m_presented = nullptr;
    target->m_presenting = nullptr;
    target->beginAppearance(false, animated);
    const int ms = Animations::duration(animated);
    auto finish = [target, animated, completion = std::move(completion)] {
        target->hide();
        target->endAppearance(false, animated);
        // Deleted later, not at once, because this can run from the fade's finished signal while
        // its animation is a child of target.
        target->deleteLater();
        if (completion)
            completion();
    };
    if (ms == 0) {
        finish();
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(target);
    target->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", target);
    fade->setDuration(ms);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, target, finish);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void Screen::beginAppearance(bool appearing, bool animated)
{
    // Loading first means the will-callbacks never reach a screen whose view is not built.
    loadViewIfNeeded();
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
}

void Screen::endAppearance(bool appearing, bool animated)
{
    if (appearing)
        viewDidAppear(animated);
    else
        viewDidDisappear(animated);
}

void Screen::viewDidLoad() {}
void Screen::viewWillAppear(bool) {}
void Screen::viewDidAppear(bool) {}
void Screen::viewWillDisappear(bool) {}
void Screen::viewDidDisappear(bool) {}
