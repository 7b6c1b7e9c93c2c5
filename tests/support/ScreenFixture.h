#pragma once

#include "tests/support/StandinFixture.h"

#include <QList>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

class NavigationController;
class Screen;
class QWidget;
class StandinServer;
class TableView;
class Window;

namespace TestSupport {
// Whether each of `cells` that shows lies in `table`, exactly where the table shows its row.
bool shownOnlyInTheirRows(const QList<QWidget *> &cells, const TableView *table);

// Animations on while it lives (screen tests run without them), off again after.
struct AnimationsOn
{
    AnimationsOn();
    ~AnimationsOn();
    AnimationsOn(const AnimationsOn &) = delete;
    AnimationsOn &operator=(const AnimationsOn &) = delete;
};

// Waits until no animation of the app runs any more, then delivers what their ends queued:
// a case that left a screen while it moved ends only once everything it started has ended.
bool waitUntilStill();
} // namespace TestSupport

// What a screen test stands on: the in-process stand-in server (one per test object),
// and for each case the shared state reset and a phone window with a navigation stack.
//
//     ScreenFixture screen;                      // member of the test object
//     void init() { screen.open(); }             // root: a blank screen titled "root"
//     void cleanup() { screen.close(); }
//     screen->setReply(u"carInfo"_s, ...);       // the stand-in
//     screen.nav()->pushViewController(new VMCarDetailViewController, false);
class ScreenFixture
{
public:
    enum class Server { Standin, None };

    explicit ScreenFixture(Server server = Server::Standin);
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    StandinServer &server() const;
    StandinServer *operator->() const { return &server(); }

    // A new case: shared state and the stand-in back to their start, then a new window
    // whose stack starts with `root` (a blank screen titled "root" when none).
    void open(Screen *root = nullptr);
    // The same with a stack made elsewhere, such as the storyboard's initial one.
    void open(NavigationController *stack);
    // The two halves of open(), for a case that sets the stand-in up before the window:
    // shared state and the stand-in back to their start; a new window showing `stack`.
    void reset();
    void show(NavigationController *stack);
    void close();

    Window *window() const { return m_window.get(); }
    NavigationController *nav() const { return m_nav; }
    Screen *root() const { return m_root; }
    Screen *top() const;
    // The transient texts shown over the window, oldest first.
    QStringList messages() const;
    // The white cards shown in the window whose sides do not keep `inset` points from
    // the window's edges, in window coordinates; empty when all of them do.
    QList<QRect> cardsOffInset(int inset = 8) const;
    // How many cards the window shows.
    int shownCardCount() const;

private:
    std::optional<StandinFixture> m_standin;
    std::unique_ptr<Window> m_window;
    NavigationController *m_nav = nullptr;
    Screen *m_root = nullptr;
};
