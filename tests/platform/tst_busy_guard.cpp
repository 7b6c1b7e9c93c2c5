/*
 * Exercises BusyGuard, whose begin puts a ProgressOverlay spinner over a view, disables the listed
 * controls and returns a Token. Copies of a token share the work, and the busy state ends when the
 * last copy goes, when end is called or when the guard is destroyed. Before each test, init builds
 * a fresh view holding an enabled button, a disabled button and an action; cleanup destroys the
 * view.
 */
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/ProgressOverlay.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QPushButton>

// The busy state of an action: a spinner and disabled controls, undone however the work ends.
class BusyGuardTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> view;
    QPushButton *button = nullptr;
    QPushButton *alreadyDisabled = nullptr;
    QAction *action = nullptr;

    int spinners() const { return int(ProgressOverlay::overlaysIn(view.get()).size()); }
    bool controlsBlocked() const { return !button->isEnabled() && !action->isEnabled(); }
    // alreadyDisabled must still be disabled once the work ends, so the guard restores each
    // control's earlier state rather than enabling everything.
    bool controlsFree() const { return button->isEnabled() && action->isEnabled() && !alreadyDisabled->isEnabled(); }

private slots:
    void init()
    {
        view = std::make_unique<QWidget>();
        view->resize(375, 667);
        button = new QPushButton(view.get());
        alreadyDisabled = new QPushButton(view.get());
        alreadyDisabled->setEnabled(false);
        action = new QAction(view.get());
        view->show();
    }

    void cleanup() { view.reset(); }

    void theLastTokenEndsTheWork()
    {
        BusyGuard guard;
        {
            const BusyGuard::Token busy = guard.begin(view.get(), {button, alreadyDisabled, action});
            QVERIFY(guard.isBusy());
            QCOMPARE(spinners(), 1);
            QVERIFY(controlsBlocked());
            // The copy shares the work; only when both tokens leave the scope does the guard stop
            // being busy.
            const BusyGuard::Token copy = busy;
        }
        QVERIFY(!guard.isBusy());
        QVERIFY(controlsFree());
        // The spinner may leave after a delay, so its removal is polled, while the controls are
        // checked at once.
        QTRY_COMPARE(spinners(), 0);
    }

    void endUndoesAtOnceAndAnOldTokenEndsNoLaterWork()
    {
        BusyGuard guard;
        BusyGuard::Token first = guard.begin(view.get(), {button});
        guard.end();
        QVERIFY(button->isEnabled());
        const BusyGuard::Token second = guard.begin(view.get(), {button});
        // Releasing the token from before end must not touch the work begun by the second begin.
        first.reset();
        QVERIFY(guard.isBusy());
        QVERIFY(!button->isEnabled());
    }

    void theGuardGoingUndoesAndOutlivedTokensAreHarmless()
    {
        BusyGuard::Token busy;
        {
            BusyGuard guard;
            busy = guard.begin(view.get(), {button, action});
            QCOMPARE(spinners(), 1);
        }
        // Once the guard is gone its overlays are gone at once, with no polling needed.
        QCOMPARE(view->findChildren<ProgressOverlay *>().size(), 0);
        QVERIFY(controlsFree());
        busy.reset();
        QVERIFY(controlsFree());
    }

    void controlsGoneMeanwhileAreSkipped()
    {
        BusyGuard guard;
        // A null view gives no spinner, but the button is still disabled.
        const BusyGuard::Token busy = guard.begin(nullptr, {button});
        QCOMPARE(spinners(), 0);
        delete button;
        guard.end();
        QVERIFY(!guard.isBusy());
        // Replaces the deleted button so the member pointer used by the helpers does not dangle.
        button = new QPushButton(view.get());
    }
};

VELMORA_TEST_MAIN(BusyGuardTest)
#include "tst_busy_guard.moc"
