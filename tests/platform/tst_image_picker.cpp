#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/support/FolderReads.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

ImagePickerController *album(QObject *context, QStringList *picked)
{
    auto *picker = new ImagePickerController;
    picker->setSourceType(ImagePickerController::SourceType::SavedPhotosAlbum);
    picker->setDelegate(
        context, [picked](ImagePickerController *, const PickedPhoto &photo) { picked->append(photo.filePath()); });
    picker->loadViewIfNeeded();
    return picker;
}

bool choose(QFileDialog *dialog, const QString &path)
{
    if (auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s))
        name->clearFocus();
    dialog->selectFile(path);
    return QMetaObject::invokeMethod(dialog, "accept");
}

} // namespace

// The album's file dialog takes longer than a frame to build: it is built once (ahead, when
// asked, reading nothing of the user's) and lent to each picker in turn, which finds it as new
// and on the album.
class ImagePickerTest : public QObject
{
    Q_OBJECT

private:
    const QString albumFolder = TestSupport::dataDirectory() + u"/Pictures"_s;
    static constexpr int albumFiles = 3000;

    // A folder of pictures of several kinds, a folder and a file of another kind.
    const QString kindsFolder = TestSupport::dataDirectory() + u"/kinds"_s;
    const QStringList kindsPictures{u"a.jpg"_s, u"b.jpeg"_s, u"c.png"_s, u"d.bmp"_s};

private slots:
    void initTestCase()
    {
        QVERIFY(FolderReads::makeAlbum(albumFolder, albumFiles));
        // Made before any dialog lists the data folder (a folder made after its parent was
        // listed and watched is not always listed when a dialog then goes into it).
        QVERIFY(QDir().mkpath(kindsFolder + u"/trip"_s));
        for (const QString &name : kindsPictures + QStringList{u"notes.txt"_s}) {
            QFile file(kindsFolder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    // Built ahead once the app is idle after a frame, never in the call that asks for it, and
    // over nothing of the user's: the album is not read before a picker opens it.
    void theAlbumIsBuiltAheadWithoutReadingIt()
    {
        FolderReads reads(albumFolder);
        QVERIFY(reads.isWatching());
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!AlbumDialog::isPrepared());
        ImagePickerController::prepareAlbumWhenIdle();
        ImagePickerController::prepareAlbumWhenIdle();
        QVERIFY(!AlbumDialog::isPrepared());
        QTRY_VERIFY(AlbumDialog::isPrepared());
        // The root folder it shows has been listed by the model's own thread: all it was asked to read.
        QFileSystemModel *files = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *shared = top->findChild<QFileDialog *>())
                files = shared->findChild<QFileSystemModel *>();
        }
        QVERIFY(files);
        QTRY_VERIFY(files->rowCount(files->index(QDir::rootPath())) > 0);
        QCOMPARE(reads.count(), 0);
    }

    // The first open shows the dialog at once, on the album, whose files then fill its list.
    void theFirstOpenShowsTheAlbumAsItIsRead()
    {
        FolderReads reads(albumFolder);
        QObject context;
        QStringList picked;
        std::unique_ptr<ImagePickerController> picker(album(&context, &picked));
        QFileDialog *dialog = picker->fileDialog();
        QVERIFY(dialog && dialog->isVisibleTo(picker.get()));
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(albumFolder).canonicalPath());
        auto *files = dialog->findChild<QFileSystemModel *>();
        QVERIFY(files);
        QTRY_COMPARE_WITH_TIMEOUT(files->rowCount(files->index(albumFolder)), albumFiles, 60000);
        QVERIFY(reads.count() > 0);
    }

    void theAlbumIsBuiltOnceAndLentToEachPicker()
    {
        ImagePickerController::prepareAlbum();
        QVERIFY(AlbumDialog::isPrepared());
        const QString photo = TestSupport::dataDirectory() + u"/photo.jpg"_s;
        QVERIFY(TestPhotos::writeJpeg(photo, QSize(64, 48), Qt::red));

        QObject context;
        QStringList first;
        auto *picker = album(&context, &first);
        const QPointer<QFileDialog> dialog = picker->fileDialog();
        QVERIFY(dialog);
        QVERIFY(picker->isAncestorOf(dialog));
        // Typed, then left: the next picker finds none of it.
        dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"half-typed"_s);
        delete picker;
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());

        QStringList second;
        picker = album(&context, &second);
        QCOMPARE(picker->fileDialog(), dialog.data());
        QVERIFY(picker->isAncestorOf(dialog));
        QCOMPARE(dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->text(), QString());
        QVERIFY(choose(dialog, photo));
        QCOMPARE(second, QStringList{photo});
        QVERIFY(first.isEmpty());
        delete picker;
        QVERIFY(dialog);
    }

    // While one picker holds the album, another has one of its own, which goes with it.
    void aSecondPickerAtOnceHasItsOwn()
    {
        QObject context;
        QStringList picked;
        auto *holder = album(&context, &picked);
        auto *second = album(&context, &picked);
        const QPointer<QFileDialog> own = second->fileDialog();
        QVERIFY(own && own != holder->fileDialog());
        delete second;
        QVERIFY(!own);
        const QPointer<QFileDialog> shared = holder->fileDialog();
        delete holder;
        QVERIFY(shared);
    }

    // The album lists folders and pictures of each kind it reads, and no other file.
    void theAlbumListsPicturesAndFoldersOnly()
    {
        QObject context;
        QStringList picked;
        std::unique_ptr<ImagePickerController> picker(album(&context, &picked));
        QFileDialog *dialog = picker->fileDialog();
        dialog->setDirectory(kindsFolder);
        auto *files = dialog->findChild<QFileSystemModel *>();
        const QModelIndex listed = files->index(kindsFolder);
        // Read after what is left of the album's listing, in the model's thread.
        QTRY_COMPARE_WITH_TIMEOUT(files->rowCount(listed), kindsPictures.size() + 1, 60000);
        QStringList names;
        for (int row = 0; row < files->rowCount(listed); ++row)
            names.append(files->index(row, 0, listed).data().toString());
        names.sort();
        QCOMPARE(names, QStringList(kindsPictures) << u"trip"_s);
    }
};

VELMORA_TEST_MAIN(ImagePickerTest)
#include "tst_image_picker.moc"
