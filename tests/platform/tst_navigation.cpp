/*
 * Tests a window that hosts a NavigationController over a root screen. JournalScreen records each
 * lifecycle call in the fixture's shared journal, so the tests can check the order of those calls,
 * along with the bar's title, back button and items, modal presentation and alerts. init builds a
 * fresh window before each test and clears the journal once the root is shown, so each test sees
 * only the calls it causes.
 */
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Writes its lifecycle calls into a shared journal.
class JournalScreen : public Screen
{
public:
    // The journal is held by pointer and not owned. Every instance in these tests points at the
    // fixture's list.
    JournalScreen(const QString &name, QStringList *journal)
        : m_name(name)
        , m_journal(journal)
    {
        // The title is the name, so checks on the bar title compare against the names given to
        // screen().
        setTitle(name);
    }

protected:
    // Each hook appends the name and the event, e.g. "a" loading writes "a.load".
    void viewDidLoad() override { m_journal->append(m_name + QStringLiteral(".load")); }
    void viewWillAppear(bool) override { m_journal->append(m_name + QStringLiteral(".willAppear")); }
    void viewDidAppear(bool) override { m_journal->append(m_name + QStringLiteral(".didAppear")); }
    void viewWillDisappear(bool) override { m_journal->append(m_name + QStringLiteral(".willDisappear")); }
    void viewDidDisappear(bool) override { m_journal->append(m_name + QStringLiteral(".didDisappear")); }

private:
    QString m_name;
    QStringList *m_journal;
};

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT

private:
    QStringList journal;
    std::unique_ptr<Window> window;
    NavigationController *nav = nullptr;

    // Screens are allocated bare. The tests rely on the stack, or on pushOrDiscard's refusal, to
    // delete them.
    JournalScreen *screen(const QString &name) { return new JournalScreen(name, &journal); }

private slots:
    void init()
    {
        journal.clear();
        window = std::make_unique<Window>();
        nav = new NavigationController(screen(QStringLiteral("root")));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // This drops root's own load and appear entries, which showing the window just logged.
        journal.clear();
    }

    void cleanup() { window.reset(); }

    void pushShowsTopAndRunsLifecycleInOrder()
    {
        // The pushed screen loads first, then both will-calls come before either did-call, with
        // the outgoing screen first in each pair.
        nav->pushViewController(screen(QStringLiteral("a")), true);
        QCOMPARE(journal,
                 QStringList({u"a.load"_s, u"root.willDisappear"_s, u"a.willAppear"_s, u"root.didDisappear"_s,
                              u"a.didAppear"_s}));
        QCOMPARE(nav->viewControllers().size(), 2);
        QCOMPARE(nav->navigationBar()->title(), QStringLiteral("a"));
        QVERIFY(nav->navigationBar()->backButton()->isVisibleTo(nav));
        // The covered root stays on the stack but is hidden.
        QVERIFY(!nav->viewControllers().first()->isVisible());
    }

    void pushOrDiscardNeedsAStack()
    {
        Screen *root = nav->topViewController();
        QVERIFY(root->pushOrDiscard(screen(QStringLiteral("a")), false));
        QCOMPARE(nav->viewControllers().size(), 2);
        // A null screen is refused even when there is a stack.
        QVERIFY(!root->pushOrDiscard(nullptr));

        // A screen with no navigation controller cannot push. The screen it refuses is deleted,
        // which the QPointer sees as null.
        Screen loose;
        QPointer<Screen> next = screen(QStringLiteral("b"));
        QVERIFY(!loose.pushOrDiscard(next));
        QVERIFY(next.isNull());
    }

    void popDeletesThePoppedScreen()
    {
        QPointer<Screen> a = screen(QStringLiteral("a"));
        nav->pushViewController(a, false);
        journal.clear();
        // The pop returns the popped screen. Its lifecycle runs in the mirror order of a push.
        QCOMPARE(nav->popViewControllerAnimated(true), a.data());
        QCOMPARE(journal,
                 QStringList({u"a.willDisappear"_s, u"root.willAppear"_s, u"a.didDisappear"_s, u"root.didAppear"_s}));
        QCOMPARE(nav->navigationBar()->title(), QStringLiteral("root"));
        QVERIFY(!nav->navigationBar()->backButton()->isVisibleTo(nav));
        // Deletion comes after the pop returns, so the check polls while events run.
        QTRY_VERIFY(a.isNull());
        // The root never pops.
        QCOMPARE(nav->popViewControllerAnimated(false), nullptr);
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void backButtonPops()
    {
        nav->pushViewController(screen(QStringLiteral("a")), false);
        nav->navigationBar()->backButton()->click();
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void popToScreenAndRoot()
    {
        Screen *a = screen(QStringLiteral("a"));
        nav->pushViewController(a, false);
        QPointer<Screen> b = screen(QStringLiteral("b"));
        QPointer<Screen> c = screen(QStringLiteral("c"));
        nav->pushViewController(b, false);
        nav->pushViewController(c, false);
        // The popped screens come back in stack order, lowest first: b, then c.
        QCOMPARE(nav->popToViewController(a, false), QList<Screen *>({b.data(), c.data()}));
        QCOMPARE(nav->topViewController(), a);
        QTRY_VERIFY(b.isNull() && c.isNull());

        // A screen that is not on the stack pops nothing.
        JournalScreen stranger(QStringLiteral("x"), &journal);
        QVERIFY(nav->popToViewController(&stranger, false).isEmpty());
        // The failed pop left root and a in place.
        QCOMPARE(nav->viewControllers().size(), 2);

        nav->popToRootViewControllerAnimated(false);
        QCOMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("root"));
    }

    void setViewControllersReplacesTheStack()
    {
        Screen *root = nav->topViewController();
        Screen *a = screen(QStringLiteral("a"));
        Screen *b = screen(QStringLiteral("b"));
        // The existing root is reused as the first entry, and the last entry becomes the shown
        // top.
        nav->setViewControllers({root, a, b}, false);
        QCOMPARE(nav->viewControllers(), QList<Screen *>({root, a, b}));
        QCOMPARE(nav->navigationBar()->title(), QStringLiteral("b"));
        QVERIFY(b->isVisible());
    }

    void barItemsFollowTheTopScreen()
    {
        Screen *a = screen(QStringLiteral("a"));
        // The action's text becomes the label of the bar's single item button.
        auto *item = new QAction(QStringLiteral("完成"));
        a->setRightBarItems({item});
        nav->pushViewController(a, false);
        QCOMPARE(nav->navigationBar()->itemButtons().size(), 1);
        QCOMPARE(nav->navigationBar()->itemButtons().first()->text(), QStringLiteral("完成"));
        // A title set after the push still reaches the bar.
        a->setTitle(QStringLiteral("新标题"));
        QCOMPARE(nav->navigationBar()->title(), QStringLiteral("新标题"));
        nav->popViewControllerAnimated(false);
        QCOMPARE(nav->navigationBar()->itemButtons().size(), 0);
    }

    // An item made before its icon is known (a favourite's state, say) shows the icon once it is set.
    void barItemShowsItsIconAsSoonAsSet()
    {
        Screen *a = screen(QStringLiteral("a"));
        auto *item = new QAction(a);
        a->setRightBarItems({item});
        nav->pushViewController(a, false);
        // This lets pending repaints run, then scans every pixel of a grab of the bar for an exact
        // match of the colour.
        const auto barShows = [this](QColor colour) {
            QCoreApplication::processEvents();
            const QImage bar = nav->navigationBar()->grab().toImage();
            for (int y = 0; y < bar.height(); ++y) {
                for (int x = 0; x < bar.width(); ++x) {
                    if (bar.pixelColor(x, y) == colour)
                        return true;
                }
            }
            return false;
        };
        // A 22 by 22 pixmap of one colour, so any pixel of the icon that is drawn matches exactly.
        const auto solid = [](QColor colour) {
            QPixmap pixmap(22, 22);
            pixmap.fill(colour);
            return QIcon(pixmap);
        };
        item->setIcon(solid(Qt::red));
        QVERIFY(barShows(Qt::red));
        item->setIcon(solid(Qt::blue));
        QVERIFY(barShows(Qt::blue));
        // The blue icon replaced the red one rather than being drawn beside it.
        QVERIFY(!barShows(Qt::red));
    }

    void modalStackPresentsAndDismisses()
    {
        QPointer<Screen> inner = screen(QStringLiteral("modal"));
        QPointer<NavigationController> second = new NavigationController(inner);
        bool presented = false;
        // The completion has already run when the animated present returns.
        nav->topViewController()->presentViewController(second, true, [&] { presented = true; });
        QVERIFY(presented);
        QCOMPARE(nav->topViewController()->presentedViewController(), second.data());
        QCOMPARE(inner->navigationController(), second.data());
        QVERIFY(inner->isVisible());
        // The modal controller covers the whole window.
        QCOMPARE(second->geometry(), window->rect());
        QVERIFY(journal.contains(QStringLiteral("modal.didAppear")));

        bool dismissed = false;
        inner->dismissViewControllerAnimated(true, [&] { dismissed = true; });
        QVERIFY(dismissed);
        QCOMPARE(nav->topViewController()->presentedViewController(), nullptr);
        // Dismissing deletes the presented controller later, and its screen with it.
        QTRY_VERIFY(second.isNull());
        QTRY_VERIFY(inner.isNull());
    }

    void alertButtonsCloseThenRunTheirHandler()
    {
        auto *alert = AlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("正文"));
        int taps = 0;
        // A cancel action with no handler. Tapping it would only close the alert.
        alert->addAction({QStringLiteral("取消"), AlertActionStyle::Cancel, {}});
        alert->addAction({QStringLiteral("好"), AlertActionStyle::Default, [&] { ++taps; }});
        QPointer<AlertController> guard = alert;
        nav->topViewController()->presentViewController(alert, true);
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("正文"));
        // An unknown button title does nothing and reports false.
        QVERIFY(!alert->tapButton(QStringLiteral("没有")));
        QVERIFY(alert->tapButton(QStringLiteral("好")));
        // The handler ran once, and the alert was dismissed and later deleted.
        QCOMPARE(taps, 1);
        QCOMPARE(nav->topViewController()->presentedViewController(), nullptr);
        QTRY_VERIFY(guard.isNull());
    }

    void windowIsAPhoneScreen()
    {
        // The window has the fixed size of a 375 by 667 phone screen, and the root controller
        // fills it.
        QCOMPARE(window->size(), QSize(375, 667));
        QCOMPARE(nav->geometry(), window->rect());
        QCOMPARE(Window::keyWindow(), window.get());
    }
};

VELMORA_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
