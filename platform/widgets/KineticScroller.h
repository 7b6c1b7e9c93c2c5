#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;
class QMouseEvent;
class QTimer;
class QWidget;

// Scrolls an area by dragging it with the mouse, as a finger would, and lets it glide
// on after a quick release, slowing down. A vertical drag that begins on a row or a
// control cancels that press: the row is not tapped and the button not clicked. A
// sideways drag is left to the widget under it (a photo strip swipes). Dragged past its
// top or bottom, the content stays at its edge and the scroller reports how far the
// finger has pulled beyond it, then when the finger lets go: what a pull-to-refresh
// control follows. Moving back, the pull gives way before the content scrolls.
class KineticScroller : public QObject
{
    Q_OBJECT
public:
    // Gives `area` drag scrolling for its lifetime.
    static KineticScroller *attach(QAbstractScrollArea *area);

    bool isDragging() const { return m_state == State::Dragging; }
    bool isGliding() const;
    // Points per second the glide starts with after a release at this speed or more.
    static constexpr double minimumGlideSpeed = 200;
    // How far the drag now pulls past the edge: negative past the top, positive past the end.
    int overscroll() const { return m_overscroll; }

signals:
    // The pull past an edge changed (0: the content is back within its edges).
    void overscrolled(int points);
    // The finger let go of a drag, pulled past an edge or not.
    void dragEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Pressed, Dragging, Ignored };

    explicit KineticScroller(QAbstractScrollArea *area);
    bool mouse(QWidget *receiver, QMouseEvent *event);
    void startDragging();
    void dragTo(const QPoint &global);
    // Moves the content by `points` (positive: towards its end); what the bar cannot take
    // is reported as a pull past the edge.
    void scrollBy(double points);
    void glide();

    // The scroller is the area's child and goes with it.
    QAbstractScrollArea *m_area = nullptr;
    State m_state = State::Idle;
    QPointer<QWidget> m_pressedWidget;
    QPoint m_pressGlobal;
    QPoint m_lastGlobal;
    bool m_cancelling = false;
    double m_remainder = 0;
    int m_overscroll = 0;
    double m_velocity = 0; // points per second, positive towards the content's end
    QElapsedTimer m_sinceMove;
    QElapsedTimer m_sinceFrame;
    QTimer *m_glide = nullptr;
};
