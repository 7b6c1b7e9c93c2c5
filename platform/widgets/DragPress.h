#pragma once

class QPoint;
class QWidget;

// What the drag handlers of scrolling areas share about the press that may become a drag.
namespace DragPress {

// Movement a press may make and still be a tap.
constexpr int threshold = 8;

// Presses travel up from the child to its parents: whether the press at `global` on
// `receiver` is the one already seen at `pressGlobal` on `pressed`, passed up.
bool isPassedUp(const QWidget *receiver, const QPoint &global, const QPoint &pressGlobal, const QWidget *pressed);
// The press on `pressed` became a drag: it sees a release far outside itself, which
// neither taps nor clicks.
void cancel(QWidget *pressed);

} // namespace DragPress
