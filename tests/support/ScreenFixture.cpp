/*
 * Supports screen tests: animations are off by default, each case gets a fresh Window holding a
 * navigation stack, and a StandinFixture is kept unless Server::None is chosen. open() is reset()
 * followed by show(), and show() closes any earlier window first. waitUntilStill() polls every
 * animation under the application and its top-level widgets, then flushes queued events. The card
 * helpers find visible widgets named "card" and measure them in window coordinates.
 */
#include "tests/support/ScreenFixture.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"

#include <QAbstractAnimation>
#include <QApplication>

void TestSupport::prepareScreens()
{
    // Screens run without animations; AnimationsOn switches them on for its lifetime and off again
    // when it is destroyed.
    Animations::setEnabled(false);
}

bool TestSupport::shownOnlyInTheirRows(const QList<QWidget *> &cells, const TableView *table)
{
    for (const QWidget *cell : cells) {
        // Hidden cells are skipped; a visible cell fails when the table gives no index path for
        // it, when its parent is not contentView(), or when its geometry differs from its row's
        // rect.
        if (!cell->isVisible())
            continue;
        const std::optional<IndexPath> row = table->indexPathForCell(cell);
        if (!row || cell->parentWidget() != table->contentView()
            || cell->geometry() != table->rectForRowAtIndexPath(*row))
            return false;
    }
    return true;
}

TestSupport::AnimationsOn::AnimationsOn()
{
    Animations::setEnabled(true);
}

TestSupport::AnimationsOn::~AnimationsOn()
{
    Animations::setEnabled(false);
}

bool TestSupport::waitUntilStill()
{
    const auto moving = [] {
        // The app's own animations live under a widget, or under the application object
        // when they must outlive their widgets.
        QObjectList roots{QCoreApplication::instance()};
        for (QWidget *widget : QApplication::topLevelWidgets())
            roots.append(widget);
        // findChildren searches recursively, so nested animations are found as well.
        for (const QObject *root : std::as_const(roots)) {
            for (const QAbstractAnimation *animation : root->findChildren<QAbstractAnimation *>()) {
                if (animation->state() == QAbstractAnimation::Running)
                    return true;
            }
        }
        return false;
    };
    // Polls for at most 10 seconds; on a timeout it returns false without flushing anything.
    if (!QTest::qWaitFor([&] { return !moving(); }, 10000))
        return false;
    // Delivers the events queued when the animations ended, then deletes the objects queued with
    // deleteLater.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

ScreenFixture::ScreenFixture(Server server)
{
    // With Server::None, m_standin stays empty and server() aborts.
    if (server == Server::Standin)
        m_standin.emplace();
}

ScreenFixture::~ScreenFixture() = default;

StandinServer &ScreenFixture::server() const
{
    if (!m_standin)
        qFatal("this screen fixture runs no stand-in server");
    return m_standin->server();
}

void ScreenFixture::open(Screen *root)
{
    if (!root) {
        root = new Screen;
        root->setTitle(QStringLiteral("root"));
    }
    open(new NavigationController(root));
}

void ScreenFixture::open(NavigationController *stack)
{
    reset();
    show(stack);
}

void ScreenFixture::reset()
{
    TestSupport::resetSharedState();
    if (m_standin)
        m_standin->reset();
}

void ScreenFixture::show(NavigationController *stack)
{
    // Closing first means only one window exists at a time; m_root is the stack's first view
    // controller, or null when the stack is empty.
    close();
    m_window = std::make_unique<Window>();
    m_nav = stack;
    m_root = stack->viewControllers().value(0);
    m_window->setRootViewController(stack);
    m_window->makeKeyAndVisible();
}

void ScreenFixture::close()
{
    m_window.reset();
    // Cleared so top() returns null after close.
    m_nav = nullptr;
    m_root = nullptr;
}

Screen *ScreenFixture::top() const
{
    return m_nav ? m_nav->topViewController() : nullptr;
}

QStringList ScreenFixture::messages() const
{
    return ProgressOverlay::shownTexts(m_window.get());
}

namespace {

// The cards of the control factory that show in `window`, in its coordinates.
QList<QRect> shownCards(const Window *window)
{
    QList<QRect> cards;
    // Looks for the object name "card" among all of the window's descendants.
    for (const QWidget *card : window->findChildren<QWidget *>(QStringLiteral("card"))) {
        if (card->isVisible())
            cards.append(QRect(card->mapTo(window, QPoint(0, 0)), card->size()));
    }
    return cards;
}

} // namespace

QList<QRect> ScreenFixture::cardsOffInset(int inset) const
{
    QList<QRect> off;
    for (const QRect &card : shownCards(m_window.get())) {
        // QRect::right() is inclusive, hence the +1. Example: a window 375 wide with an inset of 8
        // needs left 8 and right()+1 equal to 367, a card 359 wide.
        if (card.left() != inset || card.right() + 1 != m_window->width() - inset)
            off.append(card);
    }
    return off;
}

int ScreenFixture::shownCardCount() const
{
    return int(shownCards(m_window.get()).size());
}
