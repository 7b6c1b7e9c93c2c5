#include "platform/widgets/AlbumDialog.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/PhoneScreen.h"
#include "platform/base/PhotoAlbum.h"
#include "platform/widgets/AlbumListModel.h"
#include "platform/widgets/IdleWork.h"
#include "platform/widgets/KineticScroller.h"
#include "platform/widgets/ScrollIndicator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

namespace {

QString albumDirectory()
{
    const QString album = PhotoAlbum().directory();
    if (QDir(album).exists())
        return album;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

QStringList imagePatterns()
{
    // Each file's name is tried against the patterns in turn: a camera's kinds come first.
    QStringList patterns{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format);
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return patterns;
}

AlbumDialog *build(QWidget *parent, const QString &directory)
{
    auto *dialog = new AlbumDialog(parent);
    dialog->setDirectory(directory);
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
    QPointer<AlbumDialog> dialog;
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
    // Over no folder: the album is read only once a picker opens it, as the user asks for a photo.
    kept.dialog = new AlbumDialog(kept.shelf);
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

AlbumDialog::AlbumDialog(QWidget *parent)
    : QDialog(parent)
    , m_model(new AlbumListModel(imagePatterns(), this))
{
    // Set into the picker's view, never a window of its own.
    setWindowFlags(Qt::Widget);
    auto *grid = new QGridLayout(this);

    m_lookInLabel = new QLabel(QStringLiteral("位置："), this);
    m_lookInLabel->setObjectName(QStringLiteral("lookInLabel"));
    m_location = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("lookInEdit"));
    m_location->setReadOnly(true);
    // Only shown: the first focus goes to the list, not to a selected path.
    m_location->setFocusPolicy(Qt::NoFocus);
    m_lookInLabel->setBuddy(m_location);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("toParentButton"));
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent, nullptr, this));
    m_up->setToolTip(QStringLiteral("上一级"));
    m_up->setAutoRaise(true);
    connect(m_up, &QToolButton::clicked, this, [this] { setDirectory(QFileInfo(directory()).absolutePath()); });
    grid->addWidget(m_lookInLabel, 0, 0);
    grid->addWidget(m_location, 0, 1);
    grid->addWidget(m_up, 0, 2);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("listView"));
    // Every row is one line with an icon of one size: the layout need not ask each row.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_model);
    // Dragged as a finger drags, with the phone's thin indicator: the desktop's scroll bar, drawn
    // again at each size as the list fills, cost more than a frame the first time.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    KineticScroller::attach(m_list);
    ScrollIndicator::attach(m_list);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_fileName->setText(m_model->fileName(current.row()));
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) {
        m_fileName->setText(m_model->fileName(index.row()));
        accept();
    });
    grid->addWidget(m_list, 1, 0, 1, 3);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("albumMessage"));
    m_message->setWordWrap(true);
    m_message->hide();
    grid->addWidget(m_message, 2, 0, 1, 3);

    m_fileNameLabel = new QLabel(QStringLiteral("文件名："), this);
    m_fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("fileNameEdit"));
    m_fileNameLabel->setBuddy(m_fileName);
    grid->addWidget(m_fileNameLabel, 3, 0);
    grid->addWidget(m_fileName, 3, 1);

    m_fileTypeLabel = new QLabel(QStringLiteral("类型："), this);
    m_fileTypeLabel->setObjectName(QStringLiteral("fileTypeLabel"));
    auto *types = new QComboBox(this);
    types->setObjectName(QStringLiteral("fileTypeCombo"));
    types->addItem(QStringLiteral("图片 (%1)").arg(imagePatterns().join(QLatin1Char(' '))));
    // The patterns make a long line: the box keeps to the phone's width and elides it.
    types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    types->setMinimumContentsLength(8);
    m_fileTypeLabel->setBuddy(types);
    grid->addWidget(m_fileTypeLabel, 4, 0);
    grid->addWidget(types, 4, 1);

    m_buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    QPushButton *choose = m_buttons->addButton(QStringLiteral("选择"), QDialogButtonBox::AcceptRole);
    choose->setDefault(true);
    m_buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &AlbumDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &AlbumDialog::reject);
    grid->addWidget(m_buttons, 3, 2, 2, 1);

    connect(m_model, &AlbumListModel::completed, this, &AlbumDialog::listed);
    entered();
}

void AlbumDialog::setDirectory(const QString &path)
{
    m_model->setDirectory(path);
    entered();
}

QString AlbumDialog::directory() const
{
    return m_model->directory();
}

void AlbumDialog::selectFile(const QString &path)
{
    m_list->setCurrentIndex({});
    m_list->clearSelection();
    const QFileInfo file(path);
    // A name in the folder shown stands alone, as a tap on it puts it; any other, whole.
    const bool here = file.isRelative() || QDir(file.absolutePath()) == QDir(directory());
    m_fileName->setText(here ? file.fileName() : path);
}

QString AlbumDialog::labelText(DialogLabel label) const
{
    switch (label) {
    case LookIn:
        return m_lookInLabel->text();
    case FileName:
        return m_fileNameLabel->text();
    case FileType:
        return m_fileTypeLabel->text();
    case Accept:
        return m_buttons->buttons().at(0)->text();
    case Reject:
        return m_buttons->buttons().at(1)->text();
    }
    return {};
}

void AlbumDialog::accept()
{
    const QString name = m_fileName->text().trimmed();
    if (name.isEmpty())
        return;
    const QString path = QDir::cleanPath(QDir(directory()).absoluteFilePath(name));
    const QFileInfo file(path);
    if (file.isDir()) {
        setDirectory(path);
        return;
    }
    if (!file.isFile()) {
        showMessage(QStringLiteral("找不到这个文件"));
        return;
    }
    m_message->hide();
    emit fileSelected(path);
    QDialog::accept();
}

void AlbumDialog::entered()
{
    const QString folder = directory();
    m_location->setText(QDir::toNativeSeparators(folder));
    m_up->setEnabled(!folder.isEmpty() && !QDir(folder).isRoot());
    m_fileName->clear();
    m_message->hide();
    m_list->setCurrentIndex({});
    m_list->scrollToTop();
}

void AlbumDialog::listed()
{
    if (!m_model->isReadable())
        showMessage(QStringLiteral("无法读取这个文件夹"));
}

void AlbumDialog::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->show();
}

void AlbumDialog::prepareWhenIdle()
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

void AlbumDialog::prepare()
{
    Shelf &kept = shelf();
    make(kept);
    paint(kept);
}

bool AlbumDialog::isPrepared()
{
    return existingShelf() && existingShelf()->dialog && existingShelf()->painted;
}

AlbumDialog *AlbumDialog::borrow(QWidget *holder)
{
    Shelf &kept = shelf();
    if (kept.lent && kept.dialog)
        return build(holder, albumDirectory());
    make(kept);
    kept.lent = true;
    // Shown now, it is painted with the holder.
    kept.painted = true;
    AlbumDialog *dialog = kept.dialog;
    dialog->setParent(holder, Qt::Widget);
    // The album's files are read from here on, on the model's thread, and fill the list as they
    // come (read again when it was listed before, its rows kept unless that differs). Also
    // undoes what the previous picker left: its folder, its typed name, a pick it made.
    dialog->setDirectory(albumDirectory());
    dialog->setResult(0);
    dialog->show();
    return dialog;
}

void AlbumDialog::giveBack(AlbumDialog *dialog)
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
