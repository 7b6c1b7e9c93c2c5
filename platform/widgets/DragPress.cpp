/*
 * Shared helpers for scroll areas that turn a press into a drag. One recognises a press passed up
 * from a child; the other ends a child's press without a click.
 */
#include "platform/widgets/DragPress.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace DragPress {

bool isPassedUp(const QWidget *receiver, const QPoint &global, const QPoint &pressGlobal, const QWidget *pressed)
{
    // A press passed up keeps its global point and arrives at an ancestor of the widget first
    // pressed.
    return pressed && global == pressGlobal && receiver->isAncestorOf(pressed);
}

void cancel(QWidget *pressed)
{
    if (!pressed)
        return;
    const QPointF outside(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, pressed->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pressed, &release);
}

} // namespace DragPress
