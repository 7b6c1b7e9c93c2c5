/*
 * Runs a pull-to-refresh header or a load-more footer as a child of a table's content view, and it
 * is driven from three places. Wheel and touchpad events reach it through an event filter on the
 * table, its viewport and its content view. Finger drags arrive as the kinetic scroller's
 * overscroll and drag-end signals. The owner calls beginRefreshing() and endRefreshing(). Every
 * change goes through setState(), which sets the label, the opacity and the room the control takes
 * in the table's content inset, and then place() positions the control. The m_settle timer drops
 * an unfinished wheel pull back to idle, while m_rest and m_wheelSpent stop a wheel that is still
 * turning from pulling again right after a refresh ends.
 */
#include "platform/widgets/RefreshControl.h"

#include "platform/widgets/KineticScroller.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/ViewStyle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// A pull this long starts the action, and a running refresh takes this much room (the footer less
// its ignored inset).
constexpr int headerHeight = 54;
constexpr int footerHeight = 44;
// A pull left unfinished for this long springs back.
constexpr int settleMilliseconds = 400;

// A wheel notch moves a list by about 30 points; touchpads report points themselves.
double pulledPoints(const QWheelEvent *event)
{
    // Worked: a mouse notch of 120 angle units gives 30 points, and a touchpad event with a pixel
    // delta of -12 gives -12.
    return event->pixelDelta().isNull() ? event->angleDelta().y() / 4.0 : double(event->pixelDelta().y());
}

} // namespace

// Starts idle and hidden, with no room taken from the table's inset.
RefreshControl::RefreshControl(TableView *tableView, Edge edge, std::function<void()> action)
    : QWidget(tableView->contentView())
    , m_tableView(tableView)
    , m_edge(edge)
    , m_action(std::move(action))
{
    setObjectName(edge == Edge::Top ? u"refreshHeader"_s : u"loadMoreFooter"_s);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(ViewStyle::systemFont(13));
    ViewStyle::setTextColor(m_label, QColor(0x66, 0x66, 0x66));
    // setState() fades this effect during a pull when automaticallyChangeAlpha is on.
    m_alpha = new QGraphicsOpacityEffect(this);
    m_alpha->setOpacity(1.0);
    setGraphicsEffect(m_alpha);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMilliseconds);
    // Only a pull that is still unfinished springs back; a refresh that started in the meantime is
    // kept.
    connect(m_settle, &QTimer::timeout, this, [this] {
        if (m_state == State::Pulling)
            setState(State::Idle);
    });
    m_rest = new QTimer(this);
    m_rest->setSingleShot(true);
    m_rest->setInterval(settleMilliseconds);
    // Each wheel event that arrives while spent restarts this timer, so the flag clears only after
    // 400 ms with no wheel events.
    connect(m_rest, &QTimer::timeout, this, [this] { m_wheelSpent = false; });
    // Without a kinetic scroller only the wheel and beginRefreshing() can start the control.
    if (KineticScroller *scroller = tableView->kineticScroller()) {
        connect(scroller, &KineticScroller::overscrolled, this, &RefreshControl::fingerPulled);
        connect(scroller, &KineticScroller::dragEnded, this, &RefreshControl::fingerLifted);
    }
    // These raw pointers are only compared with the watched object in eventFilter() and are never
    // dereferenced.
    m_table = tableView;
    m_viewport = tableView->viewport();
    m_content = tableView->contentView();
    for (QWidget *watched : {static_cast<QWidget *>(tableView), tableView->viewport(), tableView->contentView()})
        watched->installEventFilter(this);
    setState(State::Idle);
}

int RefreshControl::controlHeight() const
{
    return m_edge == Edge::Top ? headerHeight : footerHeight;
}

QString RefreshControl::text() const
{
    return m_label->text();
}

void RefreshControl::setAutomaticallyChangeAlpha(bool automatically)
{
    m_automaticallyChangeAlpha = automatically;
    m_alpha->setOpacity(1.0);
}

// Only the footer's position changes at once; a refresh that is already running keeps the room it
// took.
void RefreshControl::setIgnoredContentInsetBottom(int points)
{
    m_ignoredInsetBottom = points;
    place();
}

// Dropped while a run is running or waiting, and after the table is gone; a hidden table turns the
// call into Waiting, which the table's Show event resumes.
void RefreshControl::beginRefreshing()
{
    if (m_state == State::Refreshing || m_state == State::Waiting || !m_tableView)
        return;
    if (!m_tableView->isVisible()) {
        setState(State::Waiting);
        return;
    }
    start();
}

void RefreshControl::start()
{
    setState(State::Refreshing);
    // Scrolls to the edge so the room just added is in view.
    revealEdge();
    // Last: the action may end the refreshing at once, or take the table away.
    if (m_action)
        m_action();
}

// Also cancels a start that is waiting; any other state is left as it is.
void RefreshControl::endRefreshing()
{
    if (m_state != State::Refreshing && m_state != State::Waiting)
        return;
    setState(State::Idle);
    // A request that fails at once would otherwise be asked again by the same turn of the wheel.
    m_wheelSpent = true;
    m_rest->start();
}

// Idle and Waiting hide the control and give back its room, Pulling takes as much room as the
// pull, and Refreshing takes the full height.
void RefreshControl::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::Idle:
    case State::Waiting:
        m_pull = 0;
        setRoom(0);
        hide();
        break;
    case State::Pulling:
        // One text once the pull reaches controlHeight(), where letting go starts the action, and
        // another before that.
        if (pulledFarEnough())
            m_label->setText(m_edge == Edge::Top ? u"松开立即刷新"_s : u"松开立即加载更多"_s);
        else
            m_label->setText(m_edge == Edge::Top ? u"下拉可以刷新"_s : u"上拉可以加载更多"_s);
        // Worked: a header pulled 27 points gets opacity 27 / 54 = 0.5, and from 54 on it gets 1.
        m_alpha->setOpacity(m_automaticallyChangeAlpha ? qMin(1.0, m_pull / controlHeight()) : 1.0);
        setRoom(int(m_pull));
        show();
        break;
    case State::Refreshing:
        m_pull = 0;
        m_label->setText(m_edge == Edge::Top ? u"正在刷新数据中..."_s : u"正在加载更多的数据..."_s);
        m_alpha->setOpacity(1.0);
        // Worked: a footer that ignores 10 points takes 44 - 10 = 34; one that ignores 50 takes 0,
        // never less.
        setRoom(m_edge == Edge::Top ? headerHeight : qMax(0, footerHeight - m_ignoredInsetBottom));
        show();
        raise();
        break;
    }
    // Runs after setRoom(), because place() reads the inset it has just changed.
    place();
}

// Changes only this control's share of the inset, so insets set by others stay. Worked: a top
// inset of 10 with room 0 becomes 64 after setRoom(54) and goes back to 10 after setRoom(0).
void RefreshControl::setRoom(int points)
{
    if (!m_tableView || points == m_room)
        return;
    QMargins inset = m_tableView->contentInset();
    if (m_edge == Edge::Top)
        inset.setTop(inset.top() - m_room + points);
    else
        inset.setBottom(inset.bottom() - m_room + points);
    m_room = points;
    m_tableView->setContentInset(inset);
}

void RefreshControl::place()
{
    if (!m_tableView)
        return;
    const QWidget *content = m_tableView->contentView();
    const QMargins inset = m_tableView->contentInset();
    // The header's lower edge sits at inset.top(). Worked: with no other top inset and 54 points
    // of room, y = 54 - 54 = 0.
    if (m_edge == Edge::Top) {
        // In the room made above the rows, its lower edge on the first row.
        setGeometry(0, inset.top() - headerHeight, content->width(), headerHeight);
    } else {
        // After the rows and the part of the table's own bottom inset it does not ignore.
        const int ownInset = inset.bottom() - m_room;
        const int rowsEnd = content->height() - inset.bottom();
        // Worked: content height 600, own inset 20 and room 44 give a bottom inset of 64 and
        // rowsEnd 536; ignoring 10 puts y at 536 + 20 - 10 = 546, and ignoring 30 is capped at the
        // own inset, so y is 536.
        setGeometry(0, rowsEnd + ownInset - qMin(m_ignoredInsetBottom, ownInset), content->width(), footerHeight);
    }
    m_label->setGeometry(rect());
}

void RefreshControl::revealEdge()
{
    QScrollBar *bar = m_tableView->verticalScrollBar();
    bar->setValue(m_edge == Edge::Top ? bar->minimum() : bar->maximum());
}

bool RefreshControl::atEdge() const
{
    const QScrollBar *bar = m_tableView->verticalScrollBar();
    return m_edge == Edge::Top ? bar->value() <= bar->minimum() : bar->value() >= bar->maximum();
}

// Only the wheel calls this. Since a wheel has no release, a pull that reaches controlHeight()
// starts the action at once; a shorter pull restarts m_settle, so it springs back after 400 ms
// left alone.
void RefreshControl::pullTo(double distance)
{
    m_pull = qMax(0.0, distance);
    // Worked: with 30-point notches on the header, the first notch gives 30 (Pulling) and the
    // second gives 60 ≥ 54, which starts refreshing.
    if (m_pull >= controlHeight()) {
        beginRefreshing();
        return;
    }
    setState(m_pull > 0 ? State::Pulling : State::Idle);
    revealEdge();
    m_settle->start();
}

void RefreshControl::fingerPulled(int overscroll)
{
    // A finger put down begins a pull of its own, whatever the wheel did before.
    if (m_state == State::Refreshing || m_state == State::Waiting)
        return;
    // Each signal carries the whole distance past the edge, so m_pull is replaced, not added to.
    // Worked: a header drag with overscroll -40 gives 40, while a footer gets -40 and ignores it
    // while idle.
    const double outward = m_edge == Edge::Top ? -overscroll : overscroll;
    if (m_state == State::Idle && outward <= 0)
        return;
    // Keeps a settle left over from the wheel from resetting the finger's pull.
    m_settle->stop();
    m_pull = qMax(0.0, outward);
    // Unlike pullTo(), reaching controlHeight() here only changes the text; the action waits for
    // fingerLifted().
    setState(m_pull > 0 ? State::Pulling : State::Idle);
    revealEdge();
}

void RefreshControl::fingerLifted()
{
    if (m_state != State::Pulling)
        return;
    // Far enough starts the action, or makes it wait when the table is hidden; anything shorter
    // springs back.
    if (pulledFarEnough())
        beginRefreshing();
    else
        setState(State::Idle);
}

// Returns true when the event was used for a pull, so eventFilter() swallows it and the list does
// not scroll as well.
bool RefreshControl::wheel(double points, Qt::ScrollPhase phase)
{
    // While spent, only a new touchpad gesture (ScrollBegin) clears the flag at once; other events
    // restart m_rest and go on to the list.
    if (m_wheelSpent) {
        if (phase != Qt::ScrollBegin) {
            m_rest->start();
            return false;
        }
        m_wheelSpent = false;
        m_rest->stop();
    }
    // Positive: the list pulled away from this control's edge, showing more of it.
    const double outward = m_edge == Edge::Top ? points : -points;
    // A pull in progress takes turns in both directions, so turning back shortens it; pullTo()
    // clamps at 0 and goes idle.
    if (m_state == State::Pulling) {
        pullTo(m_pull + outward);
        return true;
    }
    // A new pull starts only from idle, moving outward, with the list already at this edge.
    if (m_state != State::Idle || outward <= 0 || !atEdge())
        return false;
    pullTo(outward);
    return true;
}

bool RefreshControl::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the table may be half destroyed when its last events come.
    if (watched == m_viewport && event->type() == QEvent::Wheel) {
        const auto *turn = static_cast<QWheelEvent *>(event);
        // wheel() uses the table, so events that come after it is gone scroll as usual.
        if (m_tableView && wheel(pulledPoints(turn), turn->phase()))
            return true;
    } else if (watched == m_viewport && event->type() == QEvent::MouseButtonPress) {
        // A finger put down again begins a new pull.
        m_wheelSpent = false;
        m_rest->stop();
    } else if (watched == m_table && event->type() == QEvent::Show) {
        if (m_state == State::Waiting)
            start();
    } else if (watched == m_content && event->type() == QEvent::Resize) {
        place();
    }
    // Only a wheel event used for a pull is consumed; all others go on to the base filter.
    return QWidget::eventFilter(watched, event);
}
