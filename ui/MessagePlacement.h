#pragma once

#include <QPoint>

class ProgressOverlay;
class QWidget;

// Where a transient message lies over the window. Messages are not queued: one that
// comes while earlier ones still show, or still fade, is drawn clear of them, never
// over them, and each goes on its own timer. None covers a control marked to be kept
// clear (the forms' confirm buttons). A message goes to the middle of the window when
// it can, else to the nearest place above or below that is free.
namespace MessagePlacement {

// Marks `control` as one that messages keep clear of while it shows.
void keepClearOf(QWidget *control);
// The offset from the middle of `host` at which `message`, made over `host` and given
// its text, lies clear of the other messages and of the marked controls.
QPoint offsetFor(const QWidget *host, const ProgressOverlay *message);

} // namespace MessagePlacement
