#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileSystemModel>

using namespace Qt::StringLiterals;

// Once the app is set up, Qt's own texts (the album's file dialog, standard buttons) are
// Chinese like the rest of the app, while the texts the app sets itself stay its own.
class QtTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsAreChineseAndTheAppsStay()
    {
        const auto nameColumn = [] { return QFileSystemModel().headerData(0, Qt::Horizontal).toString(); };
        QCOMPARE(nameColumn(), u"Name"_s);
        setUpApplication();
        QCOMPARE(nameColumn(), u"名称"_s);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_s);

        ImagePickerController picker;
        picker.setSourceType(ImagePickerController::SourceType::SavedPhotosAlbum);
        picker.loadViewIfNeeded();
        QVERIFY(picker.fileDialog());
        QCOMPARE(picker.fileDialog()->labelText(AlbumDialog::Accept), u"选择"_s);
        QCOMPARE(picker.fileDialog()->labelText(AlbumDialog::LookIn), u"位置："_s);
    }
};

VELMORA_TEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
