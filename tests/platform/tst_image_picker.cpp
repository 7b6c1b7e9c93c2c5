#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/AlbumListModel.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/support/FolderReads.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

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

bool choose(AlbumDialog *dialog, const QString &path)
{
    dialog->selectFile(path);
    return QMetaObject::invokeMethod(dialog, "accept");
}

QStringList namesListed(const AlbumListModel *files)
{
    QStringList names;
    for (int row = 0; row < files->rowCount(); ++row)
        names.append(files->index(row).data().toString());
    return names;
}

// The album folder's pictures in the order the user reads them.
QStringList albumNames(int files)
{
    QStringList names;
    for (int i = 1; i <= files; ++i)
        names.append(u"IMG_%1.jpg"_s.arg(i));
    return names;
}

QPoint centreOf(AlbumDialog *dialog, int row)
{
    return dialog->listView()->visualRect(dialog->model()->index(row)).center();
}

} // namespace

// The album's dialog takes longer than a frame to build: it is built once (ahead, when asked,
// reading nothing of the user's) and lent to each picker in turn, which finds it as new and on
// the album. Its list is read on a thread of its own and fills a piece per turn of the event loop.
class ImagePickerTest : public QObject
{
    Q_OBJECT

private:
    const QString albumFolder = TestSupport::dataDirectory() + u"/Pictures"_s;
    static constexpr int albumFiles = 3000;

    // A folder of pictures of several kinds, two folders, a file of another kind and a hidden one,
    // in the order the album lists them.
    const QString kindsFolder = TestSupport::dataDirectory() + u"/kinds"_s;
    const QStringList kindsListed{u"trip2"_s, u"trip10"_s, u"a.jpg"_s,     u"b.jpeg"_s,
                                  u"C.png"_s, u"d.bmp"_s,  u"IMG_2.jpg"_s, u"IMG_10.jpg"_s};
    const QString tripPhoto = kindsFolder + u"/trip2/car.jpg"_s;

private slots:
    void initTestCase()
    {
        QVERIFY(FolderReads::makeAlbum(albumFolder, albumFiles));
        for (const QString &folder : kindsListed.mid(0, 2))
            QVERIFY(QDir().mkpath(kindsFolder + u'/' + folder));
        for (const QString &name : kindsListed.mid(2) + QStringList{u"notes.txt"_s, u".hidden.jpg"_s}) {
            QFile file(kindsFolder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(TestPhotos::writeJpeg(tripPhoto, QSize(64, 48), Qt::red));
    }

    // Built ahead once the app is idle after a frame, never in the call that asks for it, and
    // over no folder: the album is not read before a picker opens it, and no thread waits to.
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
        AlbumDialog *shared = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = top->findChild<AlbumDialog *>())
                shared = dialog;
        }
        QVERIFY(shared);
        QCOMPARE(shared->directory(), QString());
        QCOMPARE(shared->model()->rowCount(), 0);
        QVERIFY(shared->findChildren<QThread *>().isEmpty());
        QCOMPARE(reads.count(), 0);
    }

    // The first open shows the dialog at once, on the album, whose files then fill its list in
    // pieces, the event loop turning between them, in the order the user reads their numbers.
    void theFirstOpenShowsTheAlbumAsItIsRead()
    {
        FolderReads reads(albumFolder);
        QObject context;
        QStringList picked;
        std::unique_ptr<ImagePickerController> picker(album(&context, &picked));
        AlbumDialog *dialog = picker->fileDialog();
        QVERIFY(dialog && dialog->isVisibleTo(picker.get()));
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(albumFolder).canonicalPath());
        const AlbumListModel *files = dialog->model();
        bool partlyFilled = false;
        QTimer turns;
        turns.setInterval(0);
        connect(&turns, &QTimer::timeout, this,
                [&] { partlyFilled = partlyFilled || (files->rowCount() > 0 && files->rowCount() < albumFiles); });
        turns.start();
        QTRY_VERIFY_WITH_TIMEOUT(files->isComplete(), 60000);
        QVERIFY(partlyFilled);
        QCOMPARE(namesListed(files), albumNames(albumFiles));
        QVERIFY(reads.count() > 0);
    }

    // Left while its list is still read and opened again at once: one reader, each file once.
    void reopeningWhileTheAlbumIsReadListsItOnce()
    {
        QObject context;
        QStringList picked;
        auto *picker = album(&context, &picked);
        const QPointer<AlbumDialog> dialog = picker->fileDialog();
        dialog->setDirectory(kindsFolder);
        QTRY_VERIFY(dialog->model()->isComplete());
        delete picker;
        picker = album(&context, &picked);
        QVERIFY(!dialog->model()->isComplete());
        delete picker;
        picker = album(&context, &picked);
        QCOMPARE(picker->fileDialog(), dialog.data());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->model()->isComplete(), 60000);
        QCOMPARE(namesListed(dialog->model()), albumNames(albumFiles));
        QCOMPARE(dialog->findChildren<QThread *>().size(), 1);
        delete picker;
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
        const QPointer<AlbumDialog> dialog = picker->fileDialog();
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
        const QPointer<AlbumDialog> own = second->fileDialog();
        QVERIFY(own && own != holder->fileDialog());
        delete second;
        QVERIFY(!own);
        const QPointer<AlbumDialog> shared = holder->fileDialog();
        delete holder;
        QVERIFY(shared);
    }

    // Folders first, then the pictures of each kind it reads and no other file, each in reading
    // order; a double click enters a folder, a tap and "选择" pick a picture.
    void theAlbumListsFoldersAndPicturesAndPicksByItsOwnWidgets()
    {
        QObject context;
        QStringList picked;
        std::unique_ptr<ImagePickerController> picker(album(&context, &picked));
        picker->resize(375, 667);
        picker->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
        AlbumDialog *dialog = picker->fileDialog();
        dialog->setDirectory(kindsFolder);
        QTRY_VERIFY(dialog->model()->isComplete());
        QCOMPARE(namesListed(dialog->model()), kindsListed);

        QWidget *rows = dialog->listView()->viewport();
        // A double click: QTest's own sends the second click's events only.
        QTest::mouseClick(rows, Qt::LeftButton, {}, centreOf(dialog, 0));
        QTest::mouseDClick(rows, Qt::LeftButton, {}, centreOf(dialog, 0));
        QCOMPARE(dialog->directory(), kindsFolder + u"/trip2"_s);
        QTRY_COMPARE(namesListed(dialog->model()), QStringList{u"car.jpg"_s});
        QTest::mouseClick(rows, Qt::LeftButton, {}, centreOf(dialog, 0));
        QCOMPARE(dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->text(), u"car.jpg"_s);
        QVERIFY(picked.isEmpty());
        QPushButton *select = nullptr;
        for (auto *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == u"选择"_s)
                select = button;
        }
        QVERIFY(select);
        select->click();
        QCOMPARE(picked, QStringList{tripPhoto});
    }

    // A folder made after its parent was listed shows its files when entered; one that vanished
    // shows an empty list with the reason, and the way up still leads out of it.
    void foldersMadeOrGoneAfterTheyWereListed()
    {
        QObject context;
        QStringList picked;
        std::unique_ptr<ImagePickerController> picker(album(&context, &picked));
        AlbumDialog *dialog = picker->fileDialog();
        dialog->setDirectory(kindsFolder);
        QTRY_VERIFY(dialog->model()->isComplete());
        const QString later = kindsFolder + u"/later"_s;
        QVERIFY(QDir().mkpath(later));
        QVERIFY(TestPhotos::writeJpeg(later + u"/new.jpg"_s, QSize(8, 8), Qt::blue));
        QVERIFY(choose(dialog, u"later"_s));
        QCOMPARE(dialog->directory(), later);
        QTRY_COMPARE(namesListed(dialog->model()), QStringList{u"new.jpg"_s});

        QVERIFY(QDir(later).removeRecursively());
        // Listed again, as the next open lists the album again.
        dialog->setDirectory(later);
        QTRY_VERIFY(dialog->model()->isComplete());
        QCOMPARE(dialog->model()->rowCount(), 0);
        auto *message = dialog->findChild<QLabel *>(u"albumMessage"_s);
        QVERIFY(message->isVisibleTo(dialog));
        QCOMPARE(message->text(), u"无法读取这个文件夹"_s);
        dialog->findChild<QToolButton *>(u"toParentButton"_s)->click();
        QCOMPARE(dialog->directory(), kindsFolder);
        QVERIFY(!message->isVisibleTo(dialog));
        QTRY_COMPARE(namesListed(dialog->model()), kindsListed);
        QVERIFY(picked.isEmpty());
    }
};

VELMORA_TEST_MAIN(ImagePickerTest)
#include "tst_image_picker.moc"
