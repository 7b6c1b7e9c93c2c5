#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QTimer;
class TableView;

// The pull-to-refresh header (top edge) or the load-more footer (bottom edge) of a
// table. Pulling the list past that edge far enough with the wheel or the touchpad
// shows the control and runs its action. Dragged past it as by a finger (the table's
// drag scrolling), the list follows the finger and the control shows how far it is
// pulled; let go far enough, it runs its action, else springs back. The control stays
// until endRefreshing().
// One run at a time: a start asked for while one runs is dropped, and one asked for
// while the table is not on screen waits until it is.
class RefreshControl : public QWidget
{
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };

    RefreshControl(TableView *tableView, Edge edge, std::function<void()> action);

    Edge edge() const { return m_edge; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    // Asked for but waiting for the table to come on screen.
    bool isWaiting() const { return m_state == State::Waiting; }
    void beginRefreshing();
    void endRefreshing();
    // The load-more footer's start, also what a pull past the end does.
    void triggerLoadMore() { beginRefreshing(); }
    QString text() const;

    // The control fades in as the list is pulled.
    bool automaticallyChangeAlpha() const { return m_automaticallyChangeAlpha; }
    void setAutomaticallyChangeAlpha(bool automatically);
    // Points of the table's bottom inset that the footer lies over instead of below.
    int ignoredContentInsetBottom() const { return m_ignoredInsetBottom; }
    void setIgnoredContentInsetBottom(int points);

    // A refresh has just ended while the wheel may still be turning: the wheel scrolls the
    // list but pulls nothing until it rests.
    bool waitsForTheWheelToRest() const { return m_wheelSpent; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Pulling, Waiting, Refreshing };

    int controlHeight() const;
    bool atEdge() const;
    bool wheel(double points, Qt::ScrollPhase phase);
    void pullTo(double distance);
    // The table's drag now pulls `overscroll` points past an edge (negative: the top).
    void fingerPulled(int overscroll);
    void fingerLifted();
    bool pulledFarEnough() const { return m_pull >= controlHeight(); }
    void start();
    void setState(State state);
    void setRoom(int points);
    void place();
    void revealEdge();

    QPointer<TableView> m_tableView;
    const QObject *m_table = nullptr;
    const QObject *m_viewport = nullptr;
    const QObject *m_content = nullptr;
    Edge m_edge;
    std::function<void()> m_action;
    State m_state = State::Idle;
    double m_pull = 0;
    int m_room = 0;
    int m_ignoredInsetBottom = 0;
    bool m_automaticallyChangeAlpha = false;
    QLabel *m_label = nullptr;
    QGraphicsOpacityEffect *m_alpha = nullptr;
    QTimer *m_settle = nullptr;
    // After a refresh the wheel that made it must come to rest (or a new touchpad gesture
    // begin) before it can pull again, as a finger is lifted between two pulls.
    QTimer *m_rest = nullptr;
    bool m_wheelSpent = false;
};
