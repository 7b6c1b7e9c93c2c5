#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>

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
// asked) and lent to each picker in turn, which finds it as new.
class ImagePickerTest : public QObject
{
    Q_OBJECT

private slots:
    // Built ahead once the app is idle, never in the call that asks for it.
    void theAlbumIsBuiltAheadWhenTheAppIsIdle()
    {
        QVERIFY(!AlbumDialog::isPrepared());
        ImagePickerController::prepareAlbumWhenIdle();
        ImagePickerController::prepareAlbumWhenIdle();
        QVERIFY(!AlbumDialog::isPrepared());
        QTRY_VERIFY(AlbumDialog::isPrepared());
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
};

VELMORA_TEST_MAIN(ImagePickerTest)
#include "tst_image_picker.moc"
