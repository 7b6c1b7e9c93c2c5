/*
 * Drives the damage-photo row, sparyServiceCell, against the StandinServer inside a real window.
 * The row can be given a photo three ways: through the picker callback, through uploadImage, or
 * from the action sheet that addPicButton and addPicture present on the root screen. Each photo is
 * shown at once and uploaded as multipart, and photoState moves through Empty, Uploading, Uploaded
 * and Failed. The tests cover failed and retried uploads, overlapping uploads, the row being
 * destroyed mid-upload, and the sheet, camera and album paths. init builds a fresh server state,
 * window and row for each test, and cleanup destroys the row before the window.
 */
#include "core/net/RJBaseHttpRequestHelper.h"
#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "services/sparyServiceCell.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using State = sparyServiceCell::PhotoState;

// A small solid photo whose colour can be read back from the photo button's background at pixel
// (10, 10).
QImage photo(Qt::GlobalColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A successful upload reply whose full and thumbnail paths are made from name. delayMs holds the
// reply back, so uploads can overlap.
StandinReply uploaded(const QString &name, int delayMs = 0)
{
    return StandinReply::json(QJsonObject{{u"status"_s, u"0"_s},
                                          {u"data"_s,
                                           QJsonObject{{u"imagePath"_s, u"/images/%1.jpg"_s.arg(name)},
                                                       {u"breviaryImagePath"_s, u"/images/%1-small.jpg"_s.arg(name)}}}},
                              delayMs);
}

} // namespace

// The damage-photo row against the in-process stand-in, its sheet and picker presented
// from a real screen.
class SparyServiceCellTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    std::unique_ptr<Window> window;
    Screen *root = nullptr;
    std::unique_ptr<sparyServiceCell> cell;

    // Polls for up to 10 seconds, since uploads finish asynchronously.
    bool waitForState(State state) const
    {
        return QTest::qWaitFor([&] { return cell->photoState() == state; }, 10000);
    }

private slots:
    void init()
    {
        standin.reset();
        window = std::make_unique<Window>();
        root = new Screen;
        window->setRootViewController(new NavigationController(root));
        window->makeKeyAndVisible();
        cell = std::make_unique<sparyServiceCell>();
        // The row presents its sheet and picker from this screen, so the tests look for them on
        // root.
        cell->setVisibleViewController(root);
    }

    void cleanup()
    {
        // The row goes first, so it never outlives the screen it presents from.
        cell.reset();
        window.reset();
    }

    void pickedPhotoShowsAtOnceAndItsPathsAreKept()
    {
        // Before any photo, both paths are empty strings.
        QCOMPARE(cell->imagePath(), QString(u""_s));
        QCOMPARE(cell->thumbImagePath(), QString(u""_s));

        cell->didFinishPickingMediaWithInfo(nullptr, photo(Qt::red));
        // The state changes before any reply, and the photo shows right away, as the red pixel
        // checked next proves.
        QCOMPARE(cell->photoState(), State::Uploading);
        QTRY_COMPARE(cell->addPicButton()->backgroundImage().toImage().pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(waitForState(State::Uploaded));
        // With the server's own reply, both paths begin with the server's base address, and they
        // differ from each other.
        QVERIFY(cell->imagePath().startsWith(standin.baseUrl() + u"/images/"_s));
        QVERIFY(cell->thumbImagePath().startsWith(standin.baseUrl() + u"/images/"_s));
        QVERIFY(cell->imagePath() != cell->thumbImagePath());

        // One JPEG in the part "uploadImage", without file name or type of its own.
        const QList<StandinRequest> requests = standin->requests(u"uploadImage"_s);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().parts.size(), 1);
        const MultipartPart &part = requests.first().parts.first();
        QCOMPARE(part.name, u"uploadImage"_s);
        QVERIFY(!part.hasFileName);
        QVERIFY(part.contentType.isEmpty());
        // The body decodes as a JPEG of the original 64 × 48 size, so the photo is sent unscaled.
        QVERIFY(QImage::fromData(part.body, "JPEG").size() == QSize(64, 48));
    }

    void failedUploadKeepsThePhotoAndCanBeSentAgain_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("refused") << StandinReply::failure(u"上传失败"_s);
        // Each row is a reply the row must treat as a failure: a refusal, a numeric status, a
        // missing thumbnail path, paths of the wrong type, an HTTP 500 and a body that is not
        // JSON.
        QTest::newRow("status as a number") << StandinReply::json(QJsonObject{{u"status"_s, 1}});
        QTest::newRow("no paths") << StandinReply::success(QJsonObject{{u"imagePath"_s, u"/images/a.jpg"_s}});
        QTest::newRow("paths of the wrong kind")
            << StandinReply::success(QJsonObject{{u"imagePath"_s, 7}, {u"breviaryImagePath"_s, true}});
        QTest::newRow("server error") << StandinReply::raw("oops", "text/plain", 500);
        QTest::newRow("not json") << StandinReply::raw("<html></html>", "text/html");
    }

    void failedUploadKeepsThePhotoAndCanBeSentAgain()
    {
        QFETCH(StandinReply, reply);
        standin->setReply(u"uploadImage"_s, reply);
        // There is nothing to retry before a photo has been picked.
        QVERIFY(!cell->retryUpload());
        // The row has to be shown, or isVisible below would be false whatever the retry button's
        // own state.
        cell->show();
        cell->didFinishPickingMediaWithInfo(nullptr, photo(Qt::blue));
        QVERIFY(waitForState(State::Failed));
        QCOMPARE(cell->imagePath(), QString(u""_s));
        QCOMPARE(cell->thumbImagePath(), QString(u""_s));
        QCOMPARE(cell->addPicButton()->backgroundImage().toImage().pixelColor(10, 10), QColor(Qt::blue));
        // Marked on the photo, as the sell form's slots are.
        QVERIFY(cell->retryButton()->isVisible());
        QCOMPARE(cell->retryButton()->text(), u"重新上传"_s);
        QVERIFY(cell->addPicButton()->geometry().contains(cell->retryButton()->geometry()));
        // childAt at the button's centre returns the retry button, so it lies above the photo
        // button and takes the tap.
        QCOMPARE(cell->childAt(cell->retryButton()->geometry().center()), cell->retryButton());

        // Restores the server's default reply and clears its request log, so the single request
        // counted below is the retry.
        standin.reset();
        cell->retryButton()->click();
        // The retry button hides as soon as it is tapped, before the reply comes back.
        QVERIFY(cell->retryButton()->isHidden());
        QVERIFY(waitForState(State::Uploaded));
        QVERIFY(!cell->imagePath().isEmpty());
        QCOMPARE(standin->requests(u"uploadImage"_s).size(), 1);
    }

    void laterFailureKeepsTheEarlierPaths()
    {
        standin->setReply(u"uploadImage"_s, uploaded(u"first"_s));
        cell->uploadImage(photo(Qt::red));
        QVERIFY(waitForState(State::Uploaded));
        standin->setReply(u"uploadImage"_s, StandinReply::failure(u"上传失败"_s));
        cell->uploadImage(photo(Qt::green));
        QVERIFY(waitForState(State::Failed));
        // A failed later upload leaves the paths from the last successful one as they were.
        QCOMPARE(cell->imagePath(), u"/images/first.jpg"_s);
        QCOMPARE(cell->thumbImagePath(), u"/images/first-small.jpg"_s);
    }

    void onlyTheNewestPhotosReplyCounts()
    {
        // The first photo's reply is slow; the second photo is picked meanwhile.
        standin->setReply(u"uploadImage"_s, uploaded(u"old"_s, 1500));
        QSignalSpy received(&standin.server(), &StandinServer::requestReceived);
        cell->didFinishPickingMediaWithInfo(nullptr, photo(Qt::red));
        // Waits until the slow request has reached the server, so the two uploads really overlap.
        QVERIFY(received.wait(10000));
        standin->setReply(u"uploadImage"_s, uploaded(u"new"_s));
        cell->didFinishPickingMediaWithInfo(nullptr, photo(Qt::green));
        QVERIFY(waitForState(State::Uploaded));
        QCOMPARE(cell->imagePath(), u"/images/new.jpg"_s);
        // The old photo's reply arrives after the new one's: it must not take the row back.
        QTRY_COMPARE_WITH_TIMEOUT(cell->helper()->pendingCount(), 0, 10000);
        QCOMPARE(cell->imagePath(), u"/images/new.jpg"_s);
        QCOMPARE(cell->thumbImagePath(), u"/images/new-small.jpg"_s);
        QCOMPARE(cell->photoState(), State::Uploaded);
        // The photo also stays the newest one (green).
        QCOMPARE(cell->addPicButton()->backgroundImage().toImage().pixelColor(10, 10), QColor(Qt::green));
    }

    void rowGoingAwayDuringAnUploadRunsNothing()
    {
        standin->setReply(u"uploadImage"_s, uploaded(u"late"_s, 300));
        QSignalSpy received(&standin.server(), &StandinServer::requestReceived);
        // The reply waits 300 ms, long enough to destroy the row while it is pending.
        cell->uploadImage(photo(Qt::red));
        QVERIFY(received.wait(10000));
        // The test passes if nothing runs against the destroyed row once its reply arrives.
        cell.reset();
        // Another request after the slow one: once it is answered, the slow one had its time.
        RJBaseHttpRequestHelper probe(nullptr);
        bool answered = false;
        // The probe's reply comes after the slow one, so once answered has been set, the slow
        // reply has already been delivered.
        probe.post(
            standin.baseUrl() + u"/Tarvoni/rs/client/nothing"_s, {}, [&](const QJsonObject &) { answered = true; },
            [&](const HttpError &) { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    }

    void sheetOffersAlbumAndCamera()
    {
        cell->addPicButton()->click();
        auto *sheet = qobject_cast<AlertController *>(root->presentedViewController());
        QVERIFY(sheet);
        QCOMPARE(sheet->preferredStyle(), AlertControllerStyle::ActionSheet);
        // The sheet has no title.
        QCOMPARE(sheet->title(), QString());
        QStringList titles;
        for (const AlertAction &action : sheet->actions())
            titles.append(action.title);
        // The action list puts cancel first, while the buttons below put it last.
        QCOMPARE(titles, QStringList({u"取消"_s, u"从相册选择"_s, u"拍照"_s}));
        QCOMPARE(sheet->actions().first().style, AlertActionStyle::Cancel);
        // Shown as a phone shows a sheet: the cancel button at the bottom.
        QStringList shown;
        for (const QPushButton *button : sheet->buttons())
            shown.append(button->text());
        QCOMPARE(shown, QStringList({u"从相册选择"_s, u"拍照"_s, u"取消"_s}));

        QVERIFY(sheet->tapButton(u"取消"_s));
        // Tapping cancel closes the sheet and leaves the row without a photo.
        QVERIFY(!root->presentedViewController());
        QCOMPARE(cell->photoState(), State::Empty);
    }

    void cameraIsNotThereAndSaysSo()
    {
        cell->addPicture();
        QVERIFY(qobject_cast<AlertController *>(root->presentedViewController())->tapButton(u"拍照"_s));
        auto *picker = qobject_cast<ImagePickerController *>(root->presentedViewController());
        QVERIFY(picker);
        QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::Camera);
        // With no camera there is no file dialog; instead a message names the camera.
        QVERIFY(!picker->fileDialog());
        QVERIFY(picker->messageLabel()->text().contains(u"相机"_s));
        picker->cancel();
        QVERIFY(!root->presentedViewController());
        QCOMPARE(cell->photoState(), State::Empty);
    }

    void albumPicksAFile()
    {
        const QString path = TestSupport::dataDirectory() + u"/damage.png"_s;
        // A real image, and a file with an image name whose contents are no image.
        QVERIFY(photo(Qt::yellow).save(path));
        const QString notAnImage = TestSupport::dataDirectory() + u"/notes.png"_s;
        QFile notes(notAnImage);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();

        cell->addPicture();
        QVERIFY(qobject_cast<AlertController *>(root->presentedViewController())->tapButton(u"从相册选择"_s));
        QPointer<ImagePickerController> picker = qobject_cast<ImagePickerController *>(root->presentedViewController());
        QVERIFY(picker);
        QVERIFY(picker->fileDialog());
        // The album dialog is embedded in the picker rather than opened as a separate window.
        QVERIFY(!picker->fileDialog()->isWindow());
        // The album speaks Chinese on a machine without Qt's translations.
        QCOMPARE(picker->fileDialog()->labelText(AlbumDialog::Accept), u"选择"_s);
        QCOMPARE(picker->fileDialog()->labelText(AlbumDialog::Reject), u"取消"_s);
        QCOMPARE(picker->fileDialog()->labelText(AlbumDialog::FileName), u"文件名："_s);

        // A file that is no picture leaves the album open, under the reason.
        picker->fileDialog()->selectFile(notAnImage);
        // Calls the dialog's accept slot directly, as if the choose button had been pressed.
        QVERIFY(QMetaObject::invokeMethod(picker->fileDialog(), "accept"));
        // The picker stays presented, so the user can pick again.
        QCOMPARE(root->presentedViewController(), picker.data());
        QVERIFY(picker->fileDialog()->isVisible());
        QVERIFY(picker->messageLabel()->isVisible());
        QCOMPARE(cell->photoState(), State::Empty);

        picker->fileDialog()->selectFile(path);
        QVERIFY(QMetaObject::invokeMethod(picker->fileDialog(), "accept"));
        // A readable image closes the picker and starts an upload with the server's default reply.
        QVERIFY(!root->presentedViewController());
        QVERIFY(waitForState(State::Uploaded));
        QCOMPARE(cell->addPicButton()->backgroundImage().toImage().pixelColor(10, 10), QColor(Qt::yellow));
    }
};

VELMORA_TEST_MAIN(SparyServiceCellTest)
#include "tst_spary_service_cell.moc"
