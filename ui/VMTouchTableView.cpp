#include "ui/VMTouchTableView.h"

#include <QEvent>
#include <QMouseEvent>

VMTouchTableView::VMTouchTableView(Style style, QWidget *parent)
    : TableView(style, parent)
{
}

void VMTouchTableView::touchesEnded()
{
    // A copy: the callback may replace itself.
    if (const std::function<void()> block = m_touchesEndedBlock)
        block();
}

bool VMTouchTableView::eventFilter(QObject *watched, QEvent *event)
{
    // Rows report their touches to the table through this filter; the row is taken
    // before the tap runs, which may reload the table.
    auto *cell = qobject_cast<QWidget *>(watched);
    const bool rowTouchEnds = event->type() == QEvent::MouseButtonRelease && cell && indexPathForCell(cell);
    const bool handled = TableView::eventFilter(watched, event);
    if (rowTouchEnds)
        touchesEnded();
    return handled;
}

void VMTouchTableView::mouseReleaseEvent(QMouseEvent *event)
{
    // A touch on the table between or below its rows.
    TableView::mouseReleaseEvent(event);
    touchesEnded();
}
