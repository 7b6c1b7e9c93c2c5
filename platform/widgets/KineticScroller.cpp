#include "platform/widgets/KineticScroller.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/DragPress.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

constexpr int frameMilliseconds = 16;
// Speed kept per second of gliding.
constexpr double glideDecayPerSecond = 0.05;
// A release this long after the last movement is a stop, not a flick.
constexpr qint64 flickWindowMilliseconds = 100;

} // namespace

KineticScroller *KineticScroller::attach(QAbstractScrollArea *area)
{
    return new KineticScroller(area);
}

KineticScroller::KineticScroller(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    m_glide = new QTimer(this);
    m_glide->setInterval(frameMilliseconds);
    connect(m_glide, &QTimer::timeout, this, &KineticScroller::glide);
    // Presses go first to the row or control under them, so the scroller watches the
    // whole application and keeps to the events inside its area.
    qApp->installEventFilter(this);
}

bool KineticScroller::isGliding() const
{
    return m_glide->isActive();
}

bool KineticScroller::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType() && !m_cancelling)
            return mouse(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

bool KineticScroller::mouse(QWidget *receiver, QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        // Presses travel up from the child to its parents; only the first one counts.
        const bool passedUp =
            m_state == State::Pressed && DragPress::isPassedUp(receiver, global, m_pressGlobal, m_pressedWidget);
        const bool inside = receiver == m_area->viewport() || m_area->viewport()->isAncestorOf(receiver);
        if (event->button() != Qt::LeftButton || passedUp || !inside)
            return false;
        m_glide->stop();
        m_state = State::Pressed;
        m_pressedWidget = receiver;
        m_pressGlobal = m_lastGlobal = global;
        return false;
    }
    if (m_state == State::Idle || m_state == State::Ignored) {
        if (event->type() == QEvent::MouseButtonRelease && receiver == m_pressedWidget) {
            m_state = State::Idle;
            m_pressedWidget = nullptr;
        }
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        if (!(event->buttons() & Qt::LeftButton))
            return false;
        if (m_state == State::Pressed) {
            const QPoint moved = global - m_pressGlobal;
            if (qMax(qAbs(moved.x()), qAbs(moved.y())) < DragPress::threshold)
                return false;
            if (qAbs(moved.x()) > qAbs(moved.y())) {
                m_state = State::Ignored;
                return false;
            }
            startDragging();
        }
        dragTo(global);
        return true;
    }
    // The release ends the drag and is nobody else's.
    const bool dragged = m_state == State::Dragging;
    m_state = State::Idle;
    m_pressedWidget = nullptr;
    if (!dragged)
        return false;
    const bool pulled = m_overscroll != 0;
    m_overscroll = 0;
    emit dragEnded();
    // A pull lets go where it is; a flick glides on.
    if (!pulled && m_sinceMove.elapsed() < flickWindowMilliseconds && qAbs(m_velocity) >= minimumGlideSpeed
        && Animations::enabled()) {
        m_sinceFrame.start();
        m_glide->start();
    }
    return true;
}

void KineticScroller::startDragging()
{
    m_state = State::Dragging;
    m_remainder = 0;
    m_overscroll = 0;
    m_velocity = 0;
    m_sinceMove.start();
    // The press becomes a drag: neither the row nor the control under it is tapped.
    m_cancelling = true;
    DragPress::cancel(m_pressedWidget);
    m_cancelling = false;
    m_lastGlobal = m_pressGlobal;
}

void KineticScroller::dragTo(const QPoint &global)
{
    // The same move passed up to a parent.
    if (global == m_lastGlobal)
        return;
    const int moved = global.y() - m_lastGlobal.y();
    m_lastGlobal = global;
    const qint64 ms = qMax<qint64>(1, m_sinceMove.restart());
    // The finger moves the content with it: down shows what lies above.
    const double speed = -moved * 1000.0 / double(ms);
    m_velocity = 0.6 * speed + 0.4 * m_velocity;
    scrollBy(-moved);
}

void KineticScroller::scrollBy(double points)
{
    QScrollBar *bar = m_area->verticalScrollBar();
    m_remainder += points;
    int whole = int(m_remainder);
    m_remainder -= whole;
    if (whole == 0)
        return;
    const bool dragging = m_state == State::Dragging;
    if (dragging && m_overscroll != 0 && (whole > 0) != (m_overscroll > 0)) {
        // Moving back: the pull gives way first.
        const int back = whole > 0 ? qMin(whole, -m_overscroll) : qMax(whole, -m_overscroll);
        m_overscroll += back;
        whole -= back;
        emit overscrolled(m_overscroll);
        if (whole == 0)
            return;
    }
    const int target = bar->value() + whole;
    const int clamped = qBound(bar->minimum(), target, bar->maximum());
    bar->setValue(clamped);
    const int beyond = target - clamped;
    if (beyond == 0 || !dragging)
        return;
    m_overscroll += beyond;
    emit overscrolled(m_overscroll);
}

void KineticScroller::glide()
{
    const double seconds = qMax<qint64>(1, m_sinceFrame.restart()) / 1000.0;
    QScrollBar *bar = m_area->verticalScrollBar();
    const int before = bar->value();
    scrollBy(m_velocity * seconds);
    m_velocity *= std::pow(glideDecayPerSecond, seconds);
    const bool atEdge = bar->value() == before && (before == bar->minimum() || before == bar->maximum());
    if (qAbs(m_velocity) < 20 || atEdge)
        m_glide->stop();
}
