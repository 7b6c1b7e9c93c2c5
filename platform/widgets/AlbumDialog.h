#pragma once

class QFileDialog;
class QWidget;

// The album's file dialog, built once and lent to each picker in turn. Building one takes
// longer than a frame (the file system model, the style's icons, the tool buttons), so a
// picker never builds its own while the shared one is free, and prepare() builds the
// shared one ahead, where a picker is likely to follow.
namespace AlbumDialog {

// Builds the shared dialog unless it is there.
void prepare();
// Builds it once the app has had no input for a while (a quarter of a second and more;
// the window's first frame is long painted by then): the build is one block of several
// frames, which no tap should wait behind. Any number of calls make one build.
void prepareWhenIdle();
// The shared dialog set into `holder` (its parent until given back), showing the album
// folder with nothing chosen; or, while another picker holds it, a dialog of `holder`'s own.
QFileDialog *borrow(QWidget *holder);
// Takes the shared dialog back from its holder, before the holder goes; any other dialog
// stays with its holder.
void giveBack(QFileDialog *dialog);
// Whether the shared dialog has been built (for tests and the benchmark).
bool isPrepared();

} // namespace AlbumDialog
