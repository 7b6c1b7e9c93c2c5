/*
 * Marks one action as busy. begin shows a spinner over the view and disables the given controls.
 * end, the last token copy, or the destructor restores both through undo. Tokens reach the guard
 * only through a weak pointer to the shared m_self, so a token that outlives the guard does
 * nothing. Each begin bumps m_run, so a token from an earlier run ends nothing.
 */
#include "platform/widgets/BusyGuard.h"

#include "platform/widgets/ProgressOverlay.h"

#include <QWidget>

BusyGuard::BusyGuard()
    : m_self(std::make_shared<BusyGuard *>(this))
{
}

BusyGuard::~BusyGuard()
{
    // The screen is going: nothing is left to fade out.
    undo(false);
}

BusyGuard::Token BusyGuard::begin(QWidget *view, const QList<QObject *> &controls)
{
    // Restores the earlier run's controls first, so this run records their enabled state afresh.
    end();
    m_busy = true;
    const quint64 run = ++m_run;
    m_spinner = ProgressOverlay::showSpinnerAddedTo(view, true);
    for (QObject *control : controls) {
        // QWidget and QAction both have the property; only what was enabled is enabled again.
        if (control && control->property("enabled").toBool()) {
            control->setProperty("enabled", false);
            m_disabled.append(control);
        }
    }
    const std::weak_ptr<BusyGuard *> guard = m_self;
    // A null pointer with a deleter: the lambda runs when the last copy of the token is released.
    return Token(nullptr, [guard, run](void *) {
        if (const std::shared_ptr<BusyGuard *> alive = guard.lock(); alive && (*alive)->m_run == run)
            (*alive)->end();
    });
}

void BusyGuard::end()
{
    undo(true);
}

void BusyGuard::undo(bool animated)
{
    if (!m_busy)
        return;
    m_busy = false;
    if (m_spinner) {
        if (animated) {
            m_spinner->setRemoveFromSuperViewOnHide(true);
            m_spinner->hideAnimated(true);
        } else {
            delete m_spinner.data();
        }
    }
    m_spinner = nullptr;
    // std::exchange empties the list before re-enabling, so a second undo has nothing to restore.
    for (const QPointer<QObject> &control : std::exchange(m_disabled, {})) {
        if (control)
            control->setProperty("enabled", true);
    }
}
