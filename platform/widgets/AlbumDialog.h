#pragma once

#include <QDialog>

class AlbumListModel;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

// The album: a file dialog over the user's pictures, set into the picker's view. A line with
// the folder and a way up, the folder's sub-folders and pictures (AlbumListModel, which fills
// in pieces as a worker thread reads the folder), the file name, the kind of file listed, and
// "选择" and "取消". A double click or "选择" on a picture picks it, on a folder enters it.
//
// Building one takes a frame or more (the style's icons, the fonts), so one is built once and
// lent to each picker in turn: a picker never builds its own while the shared one is free, and
// the shared one is built ahead where a picker is likely to follow. It is built over no folder:
// nothing of the user's is read until a picker opens it on the album.
class AlbumDialog : public QDialog
{
    Q_OBJECT
public:
    enum DialogLabel { LookIn, FileName, FileType, Accept, Reject };

    explicit AlbumDialog(QWidget *parent = nullptr);

    // Lists the folder at `path`, with nothing chosen; an empty path lists nothing.
    void setDirectory(const QString &path);
    QString directory() const;
    // Puts `path` (a name in the folder shown, or a whole path) in the file name field, as a tap
    // on it in the list would.
    void selectFile(const QString &path);
    QString labelText(DialogLabel label) const;
    AlbumListModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }

    // Builds the shared dialog unless it is there, and lays it out and paints it once.
    static void prepare();
    // The same as idle work, the build and the first paint a piece each: for where a photo
    // choice is likely (a screen with photo slots, the sheet that offers the album). Any number
    // of calls make one build.
    static void prepareWhenIdle();
    // The shared dialog set into `holder` (its parent until given back), showing the album
    // folder with nothing chosen; or, while another picker holds it, a dialog of `holder`'s own.
    static AlbumDialog *borrow(QWidget *holder);
    // Takes the shared dialog back from its holder, before the holder goes; any other dialog
    // stays with its holder.
    static void giveBack(AlbumDialog *dialog);
    // Whether the shared dialog has been built and painted (for tests and the benchmark).
    static bool isPrepared();

public slots:
    // Picks the file named in the file name field (fileSelected, then accepted), or enters the
    // folder named there; a name that is neither keeps the dialog open and says so.
    void accept() override;

signals:
    void fileSelected(const QString &file);

private:
    void entered();
    void listed();
    void showMessage(const QString &text);

    AlbumListModel *m_model = nullptr;
    QLabel *m_lookInLabel = nullptr;
    QLineEdit *m_location = nullptr;
    QToolButton *m_up = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_fileNameLabel = nullptr;
    QLineEdit *m_fileName = nullptr;
    QLabel *m_fileTypeLabel = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
