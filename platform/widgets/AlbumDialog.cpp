#include "platform/widgets/AlbumDialog.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/PhoneScreen.h"
#include "platform/base/PhotoAlbum.h"
#include "platform/widgets/IdleWork.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QImageReader>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>

namespace AlbumDialog {

namespace {

QString albumDirectory()
{
    const QString album = PhotoAlbum().directory();
    if (QDir(album).exists())
        return album;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString imageFilter()
{
    // The model tries the patterns in turn for every file it lists (and again at each sort as the
    // list fills), so a camera's kinds come first and most files match at the first or second.
    QStringList patterns{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format);
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// One folder icon and one file icon for every entry. The model asks for each file's icon and
// type on the main thread as the files arrive, and the stock provider looks each one up in the
// MIME database: with thousands of pictures that held the main thread for most of a second.
class AlbumIcons : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? m_folder : m_file; }
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("文件夹") : QStringLiteral("图片");
    }

private:
    const QIcon m_folder = QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
    // Every file listed is a picture.
    const QIcon m_file =
        QIcon::fromTheme(QStringLiteral("image-x-generic"), QFileIconProvider::icon(QAbstractFileIconProvider::File));
};

// The dialog does not own its icon provider: this child, made after the dialog's model, goes
// with the dialog and after the model.
class AlbumIconsHolder : public QObject
{
public:
    explicit AlbumIconsHolder(QObject *parent)
        : QObject(parent)
    {
    }
    AlbumIcons icons;
};

QFileDialog *build(QWidget *parent, const QString &directory)
{
    // Our own dialog, set into the picker's view: a native one would leave the phone's window.
    auto *dialog = new QFileDialog(parent, QString(), directory, imageFilter());
    dialog->setIconProvider(&(new AlbumIconsHolder(dialog))->icons);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The album speaks the app's language, whatever translations the machine has.
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("位置："));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("类型："));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    return dialog;
}

// Where the shared dialog waits between pickers: a hidden widget, so that the dialog is
// never a window of its own, deleted with the app-wide objects while the application is
// whole (a widget cannot be the application's child itself).
class Shelf : public QObject
{
public:
    ~Shelf() override { delete shelf; }

    QPointer<QWidget> shelf = new QWidget;
    QPointer<QFileDialog> dialog;
    // Laid out and painted once, ahead or by a picker's open.
    bool painted = false;
    bool lent = false;
};

QPointer<Shelf> &existingShelf()
{
    static QPointer<Shelf> instance;
    return instance;
}

Shelf &shelf()
{
    QPointer<Shelf> &instance = existingShelf();
    if (!instance) {
        instance = new Shelf;
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

bool &buildAsked()
{
    static bool asked = false;
    return asked;
}

void make(Shelf &kept)
{
    if (kept.dialog)
        return;
    // Over the root folder, a few names of the system's: the album is read only once a picker
    // opens it, as the user asks for a photo.
    kept.dialog = build(kept.shelf, QDir::rootPath());
    kept.painted = false;
}

void paint(Shelf &kept)
{
    if (!kept.dialog || kept.painted || kept.lent)
        return;
    // Laid out, polished and painted once here, off the screen, as large as the phone's window:
    // the style's icons and the fonts are loaded now, and an open only shows it.
    kept.dialog->resize(PhoneScreen::width, PhoneScreen::height);
    kept.dialog->grab();
    kept.painted = true;
}

} // namespace

void prepareWhenIdle()
{
    if (isPrepared() || buildAsked())
        return;
    buildAsked() = true;
    // Each is a frame or so of the main thread; together they would hold a tap for several.
    IdleWork::whenIdle([] { make(shelf()); });
    IdleWork::whenIdle([] {
        buildAsked() = false;
        paint(shelf());
    });
}

void prepare()
{
    Shelf &kept = shelf();
    make(kept);
    paint(kept);
}

bool isPrepared()
{
    return existingShelf() && existingShelf()->dialog && existingShelf()->painted;
}

QFileDialog *borrow(QWidget *holder)
{
    Shelf &kept = shelf();
    if (kept.lent && kept.dialog)
        return build(holder, albumDirectory());
    make(kept);
    kept.lent = true;
    // Shown now, it is painted with the holder.
    kept.painted = true;
    QFileDialog *dialog = kept.dialog;
    dialog->setParent(holder, Qt::Widget);
    // The album's files are read from here on, in the model's own thread, and fill the list as
    // they come. Also undoes what the previous picker left: its folder, its typed name, a pick
    // it made.
    dialog->setDirectory(albumDirectory());
    dialog->selectFile(QString());
    // selectFile() leaves the text of a field that has the focus as it is.
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->clear();
    dialog->setResult(0);
    dialog->show();
    return dialog;
}

void giveBack(QFileDialog *dialog)
{
    Shelf *kept = existingShelf();
    if (!dialog || !kept || dialog != kept->dialog)
        return;
    // What the holder connected to it goes with the holder; the dialog's own connections
    // (its buttons, its model) stay.
    if (QWidget *holder = dialog->parentWidget())
        QObject::disconnect(dialog, nullptr, holder, nullptr);
    dialog->hide();
    dialog->setParent(kept->shelf, Qt::Widget);
    kept->lent = false;
}

} // namespace AlbumDialog
