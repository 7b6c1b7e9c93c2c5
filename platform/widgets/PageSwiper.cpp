#include "platform/widgets/PageSwiper.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/DragPress.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

constexpr int slideMilliseconds = 300;
// A touchpad that sends nothing for this long has been let go.
constexpr int touchpadRestMilliseconds = 150;
// One notch of a wheel.
constexpr int wheelNotch = 120;

} // namespace

PageSwiper *PageSwiper::attach(QAbstractScrollArea *area)
{
    return new PageSwiper(area);
}

PageSwiper::PageSwiper(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slide = new QVariantAnimation(this);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_area->horizontalScrollBar()->setValue(value.toInt()); });
    // A slide stopped by a newer one does not finish, and reports nothing.
    connect(m_slide, &QVariantAnimation::finished, this, [this] { emit settled(m_targetPage); });
    m_touchpadRest = new QTimer(this);
    m_touchpadRest->setSingleShot(true);
    m_touchpadRest->setInterval(touchpadRestMilliseconds);
    connect(m_touchpadRest, &QTimer::timeout, this, [this] { scrollToPage(currentPage(), true); });
    // Presses go first to the row or control under them, so the swiper watches the whole
    // application and keeps to the events inside its area.
    qApp->installEventFilter(this);
}

int PageSwiper::pageWidth() const
{
    return m_area->viewport()->width();
}

int PageSwiper::currentPage() const
{
    const int width = pageWidth();
    if (width <= 0)
        return 0;
    const int value = m_area->horizontalScrollBar()->value();
    return qBound(0, (value + width / 2) / width, lastPage());
}

int PageSwiper::lastPage() const
{
    const int width = pageWidth();
    return width <= 0 ? 0 : (m_area->horizontalScrollBar()->maximum() + width / 2) / width;
}

void PageSwiper::scrollToPage(int page, bool animated)
{
    stop();
    page = qBound(0, page, lastPage());
    QScrollBar *bar = m_area->horizontalScrollBar();
    const int target = page * pageWidth();
    const int ms = Animations::duration(animated, slideMilliseconds);
    if (ms == 0 || bar->value() == target) {
        bar->setValue(target);
        emit settled(page);
        return;
    }
    m_targetPage = page;
    m_slide->setDuration(ms);
    m_slide->setStartValue(bar->value());
    m_slide->setEndValue(target);
    m_slide->start();
}

void PageSwiper::stop()
{
    m_slide->stop();
    m_touchpadRest->stop();
}

bool PageSwiper::inside(const QWidget *widget) const
{
    return widget == m_area->viewport() || m_area->viewport()->isAncestorOf(widget);
}

bool PageSwiper::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || m_cancelling)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouse(widget, static_cast<QMouseEvent *>(event));
    case QEvent::Wheel:
        return inside(widget) && wheel(static_cast<QWheelEvent *>(event));
    default:
        return false;
    }
}

bool PageSwiper::mouse(QWidget *receiver, QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        // Presses travel up from the child to its parents; only the first one counts.
        const bool passedUp =
            m_state == State::Pressed && DragPress::isPassedUp(receiver, global, m_pressGlobal, m_pressedWidget);
        if (event->button() != Qt::LeftButton || passedUp || !inside(receiver))
            return false;
        m_slide->stop();
        m_state = State::Pressed;
        m_pressedWidget = receiver;
        m_pressGlobal = global;
        m_pressOffset = m_area->horizontalScrollBar()->value();
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        if (m_state == State::Pressed) {
            const QPoint moved = global - m_pressGlobal;
            if (!(event->buttons() & Qt::LeftButton) || qMax(qAbs(moved.x()), qAbs(moved.y())) < DragPress::threshold)
                return false;
            if (qAbs(moved.x()) <= qAbs(moved.y())) {
                m_state = State::Ignored;
                return false;
            }
            m_state = State::Dragging;
            // Neither the row nor the control under the press is tapped.
            m_cancelling = true;
            DragPress::cancel(m_pressedWidget);
            m_cancelling = false;
        }
        if (m_state != State::Dragging)
            return false;
        m_area->horizontalScrollBar()->setValue(m_pressOffset - (global.x() - m_pressGlobal.x()));
        return true;
    }
    const bool dragged = m_state == State::Dragging;
    m_state = State::Idle;
    m_pressedWidget = nullptr;
    if (!dragged)
        return false;
    // The release ends the drag and is nobody else's: a fifth of a page turns it.
    const int width = pageWidth();
    const int moved = global.x() - m_pressGlobal.x();
    const int from = width > 0 ? (m_pressOffset + width / 2) / width : 0;
    const int turn = moved < -width / 5 ? 1 : moved > width / 5 ? -1 : 0;
    scrollToPage(from + turn, true);
    return true;
}

bool PageSwiper::wheel(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // The fingers lifted off a touchpad that was turning the pages.
    if (event->phase() == Qt::ScrollEnd && m_touchpadRest->isActive()) {
        scrollToPage(currentPage(), true);
        return true;
    }
    const bool sideways = pixels.isNull() ? qAbs(angle.x()) > qAbs(angle.y()) : qAbs(pixels.x()) > qAbs(pixels.y());
    if (!sideways)
        return false;
    if (!pixels.isNull()) {
        // A touchpad moves the pages with the fingers, and they settle once it rests.
        m_slide->stop();
        QScrollBar *bar = m_area->horizontalScrollBar();
        bar->setValue(bar->value() - pixels.x());
        m_touchpadRest->start();
        return true;
    }
    // A wheel turns a page a notch; positive turns back towards the first page.
    m_wheelTurn += angle.x();
    if (qAbs(m_wheelTurn) >= wheelNotch) {
        const int turn = m_wheelTurn > 0 ? -1 : 1;
        m_wheelTurn = 0;
        // Notches in quick succession turn a page each.
        const int from = m_slide->state() == QAbstractAnimation::Running ? m_targetPage : currentPage();
        scrollToPage(from + turn, true);
    }
    return true;
}
