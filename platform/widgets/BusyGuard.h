#pragma once

#include <QList>
#include <QPointer>

#include <memory>

class ProgressOverlay;
class QWidget;

// The busy state of one action of a screen: while its work runs, a spinner covers the
// view and the action's controls (widgets or actions) are disabled, so a repeated tap
// asks nothing twice. The work ends on end(), when the last copy of its token goes (the
// request's callbacks hold it, and a screen's helper drops them when the screen goes), or
// with the guard itself; each undoes both.
//
//     const BusyGuard::Token busy = m_sendBusy.begin(view(), {m_sendButton});
//     helper()->post(url, params, [this, busy](const QJsonObject &reply) { m_sendBusy.end(); ... },
//                    [this, busy](const HttpError &) { m_sendBusy.end(); ... });
class BusyGuard
{
public:
    using Token = std::shared_ptr<void>;

    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    bool isBusy() const { return m_busy; }
    // Starts the work, ending any earlier one first. `view` may be null: no spinner.
    [[nodiscard]] Token begin(QWidget *view, const QList<QObject *> &controls = {});
    void end();

private:
    void undo(bool animated);

    bool m_busy = false;
    quint64 m_run = 0; // a token of an earlier run ends nothing
    QPointer<ProgressOverlay> m_spinner;
    QList<QPointer<QObject>> m_disabled;
    std::shared_ptr<BusyGuard *> m_self; // what tokens hold to find the guard while it lives
};
