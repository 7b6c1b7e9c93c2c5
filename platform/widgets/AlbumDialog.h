#pragma once

class QFileDialog;
class QWidget;

// The album's file dialog, built once and lent to each picker in turn. Building one takes a
// frame or more (the file system model, the style's icons, the tool buttons), so a picker never
// builds its own while the shared one is free, and the shared one is built ahead where a picker
// is likely to follow. It is built over the file system's root: nothing of the user's is read
// until a picker opens it on the album, whose files then arrive in its list as they are read.
namespace AlbumDialog {

// Builds the shared dialog unless it is there, and lays it out and paints it once.
void prepare();
// The same as idle work, the build and the first paint a piece each: for where a photo choice is
// likely (a screen with photo slots, the sheet that offers the album). Any number of calls make
// one build.
void prepareWhenIdle();
// The shared dialog set into `holder` (its parent until given back), showing the album folder
// with nothing chosen; or, while another picker holds it, a dialog of `holder`'s own.
QFileDialog *borrow(QWidget *holder);
// Takes the shared dialog back from its holder, before the holder goes; any other dialog
// stays with its holder.
void giveBack(QFileDialog *dialog);
// Whether the shared dialog has been built and painted (for tests and the benchmark).
bool isPrepared();

} // namespace AlbumDialog
