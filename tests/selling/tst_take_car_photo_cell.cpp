#include "core/net/PhotoPreparation.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/UploadJpeg.h"
#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/ImageView.h"
#include "selling/takeCarPhotoCell.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using State = takeCarPhotoCell::PhotoState;
using Paths = std::pair<QString, QString>;

// A flat-coloured photo, so any pixel read back from a slot's view identifies which photo is shown
// there.
QImage photo(Qt::GlobalColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

StandinReply uploaded(const QString &name, int delayMs = 0)
{
    return StandinReply::json(QJsonObject{{u"status"_s, u"0"_s},
                                          {u"data"_s,
                                           QJsonObject{{u"imagePath"_s, u"/images/%1.jpg"_s.arg(name)},
                                                       {u"breviaryImagePath"_s, u"/images/%1-s.jpg"_s.arg(name)}}}},
                              delayMs);
}

Paths pathsOf(const QString &name)
{
    // The pair `uploaded(name)` should leave in a slot once the upload completes, in the same
    // order as `imagesUrlsArray` entries.
    return {u"/images/%1.jpg"_s.arg(name), u"/images/%1-s.jpg"_s.arg(name)};
}

QColor shownColour(ImageView *view)
{
    // Samples one pixel of the slot's shown picture; with the flat photos from `photo` this is the
    // photo's colour.
    return view->image().toImage().pixelColor(10, 10);
}

} // namespace

// The six photo slots against the in-process stand-in, the sheet presented from a real
// screen in a real window.
class TakeCarPhotoCellTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    takeCarPhotoCell *cell = nullptr;

    // A bound for a stuck photo, not a budget: a 100-megapixel photo read under the sanitizers on
    // a busy machine takes many seconds.
    bool waitForState(int slot, State state) const
    {
        // Polls until the slot reaches `state` or 60000 ms pass, returning false on timeout so
        // callers can QVERIFY it.
        return QTest::qWaitFor([&] { return cell->photoState(slot) == state; }, 60000);
    }

    // Picks `image` for `slot` as the sheet and the picker would.
    void pick(int slot, const QImage &image)
    {
        // `takePhoto` must come first: it selects the slot that the picked image is stored into,
        // and presents the sheet that is dismissed next.
        cell->takePhoto(slotCentre(slot));
        screen.root()->dismissViewControllerAnimated(false);
        cell->didFinishPickingMediaWithInfo(nullptr, image);
    }

    QPointF slotCentre(int slot) const
    {
        const QSizeF board = cell->contentBoardView()->size();
        // Three columns by two rows: slot % 3 picks the column and slot / 3 the row, and + 0.5
        // centres within the cell. For example, slot 4 is column 1, row 1, at (1.5 × width/3, 1.5
        // × height/2).
        return QPointF(board.width() / 3 * (slot % 3 + 0.5), board.height() / 2 * (slot / 3 + 0.5));
    }

    // A click at a point of the cell on whatever the finger meets there.
    void tapCell(const QPoint &inCell)
    {
        // `childAt` returns the deepest widget under the point, so the click lands on whatever
        // would receive a real tap there, not on the cell itself.
        QWidget *target = cell->childAt(inCell);
        QVERIFY(target);
        // The cell-relative point is mapped into the target's own coordinates, as
        // QTest::mouseClick expects.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(cell, inCell));
    }

    // Board coordinates are mapped to cell coordinates first, so a tap goes through the same hit
    // testing as `tapCell`.
    void tapBoard(const QPointF &position) { tapCell(cell->contentBoardView()->mapTo(cell, position.toPoint())); }

private slots:
    void init()
    {
        // A fresh screen for every test. The cell is parented to its root and registered as
        // presenting from it, so the sheet and picker appear on that root.
        screen.open();
        cell = new takeCarPhotoCell(screen.root());
        cell->setVisibleViewController(screen.root());
        cell->show();
    }

    void cleanup() { screen.close(); }

    void startsEmpty()
    {
        QCOMPARE(cell->imgViewArray().size(), 6);
        for (int slot = 0; slot < 6; ++slot) {
            QVERIFY(cell->imgViewArray().at(slot)->isHidden());
            QCOMPARE(cell->photoState(slot), State::Empty);
            QVERIFY(cell->retryButton(slot)->isHidden());
        }
        QCOMPARE(cell->imagesUrlsArray(), QList<Paths>(6, Paths(u""_s, u""_s)));
        QVERIFY(!cell->hasOnePicAtLeast());
    }

    void tapOnASlotOffersAlbumAndCamera()
    {
        // With the three-by-two layout from `slotCentre`, this point is expected to fall in slot
        // 4, as the next line checks.
        tapBoard(QPointF(200, 100));
        QCOMPARE(cell->currentIndex(), 4);
        auto *sheet = qobject_cast<AlertController *>(screen.root()->presentedViewController());
        QVERIFY(sheet);
        QCOMPARE(sheet->preferredStyle(), AlertControllerStyle::ActionSheet);
        QStringList titles;
        for (const AlertAction &action : sheet->actions())
            titles.append(action.title);
        QCOMPARE(titles, QStringList({u"取消"_s, u"从相册选择"_s, u"拍照"_s}));

        // "取消": nothing is presented and nothing changes.
        QVERIFY(sheet->tapButton(u"取消"_s));
        QVERIFY(!screen.root()->presentedViewController());
        QCOMPARE(cell->photoState(4), State::Empty);
    }

    void tapOutsideTheGridChangesNothing()
    {
        // This tap only sets the current slot to 0; its sheet is dismissed before the real check.
        tapBoard(QPointF(10, 10));
        QCOMPARE(cell->currentIndex(), 0);
        screen.root()->dismissViewControllerAnimated(false);
        // Left of the board, in the card's margin: no slot, no sheet, the current slot kept.
        tapCell(QPoint(3, 100));
        QVERIFY(!screen.root()->presentedViewController());
        QCOMPARE(cell->currentIndex(), 0);
    }

    void pickedPhotoIsShownAtOnceAndItsPathsKeptForItsSlot()
    {
        // The 300 ms delay keeps the upload pending, so the test can see the photo shown while the
        // state is still Uploading and the paths are still empty.
        screen->setReply(u"uploadImage"_s, uploaded(u"side"_s, 300));
        pick(2, photo(Qt::red));
        QCOMPARE(cell->photoState(2), State::Uploading);
        // QTRY because the photo appears once it has been prepared, not synchronously inside
        // `pick`.
        QTRY_VERIFY(cell->imgViewArray().at(2)->isVisible());
        QCOMPARE(shownColour(cell->imgViewArray().at(2)), QColor(Qt::red));
        QCOMPARE(cell->photoState(2), State::Uploading);
        QCOMPARE(cell->imagesUrlsArray().at(2), Paths(u""_s, u""_s));

        QVERIFY(waitForState(2, State::Uploaded));
        QList<Paths> expected(6, Paths(u""_s, u""_s));
        expected[2] = pathsOf(u"side"_s);
        QCOMPARE(cell->imagesUrlsArray(), expected);
        QVERIFY(cell->hasOnePicAtLeast());
        const QList<StandinRequest> requests = screen->requests(u"uploadImage"_s);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().parts.size(), 1);
        QCOMPARE(requests.first().parts.first().name, u"uploadImage"_s);
    }

    void uploadsOfTwoSlotsEachEndInTheirOwnSlot()
    {
        QSignalSpy received(&screen.server(), &StandinServer::requestReceived);
        screen->setReply(u"uploadImage"_s, uploaded(u"one"_s, 800));
        pick(1, photo(Qt::red));
        QVERIFY(received.wait(10000));
        screen->setReply(u"uploadImage"_s, uploaded(u"five"_s));
        pick(5, photo(Qt::blue));
        QVERIFY(waitForState(5, State::Uploaded));
        QVERIFY(waitForState(1, State::Uploaded));
        QCOMPARE(cell->imagesUrlsArray().at(1), pathsOf(u"one"_s));
        QCOMPARE(cell->imagesUrlsArray().at(5), pathsOf(u"five"_s));
    }

    void lateReplyOfAReplacedPhotoIsIgnored()
    {
        QSignalSpy received(&screen.server(), &StandinServer::requestReceived);
        // The 1500 ms delay makes the replaced photo's reply arrive after the replacement's
        // immediate one.
        screen->setReply(u"uploadImage"_s, uploaded(u"old"_s, 1500));
        pick(1, photo(Qt::red));
        QVERIFY(received.wait(10000));
        screen->setReply(u"uploadImage"_s, uploaded(u"new"_s));
        pick(1, photo(Qt::green));
        QVERIFY(waitForState(1, State::Uploaded));
        QCOMPARE(cell->imagesUrlsArray().at(1), pathsOf(u"new"_s));
        // The old photo's reply arrives after the new one's: it must not take the slot back.
        QTRY_COMPARE_WITH_TIMEOUT(cell->helper()->pendingCount(), 0, 10000);
        QCOMPARE(cell->imagesUrlsArray().at(1), pathsOf(u"new"_s));
        QCOMPARE(cell->photoState(1), State::Uploaded);
        QCOMPARE(shownColour(cell->imgViewArray().at(1)), QColor(Qt::green));
    }

    // Five ways an upload can fail: a refusal, a success missing one path, paths that are not
    // strings, an HTTP 500, and a non-JSON body.
    void failedUploadLeavesTheSlotRetryable_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("refused") << StandinReply::failure(u"上传失败"_s);
        QTest::newRow("only one path") << StandinReply::success(QJsonObject{{u"imagePath"_s, u"/images/a.jpg"_s}});
        QTest::newRow("paths of the wrong kind")
            << StandinReply::success(QJsonObject{{u"imagePath"_s, 7}, {u"breviaryImagePath"_s, true}});
        QTest::newRow("server error") << StandinReply::raw("oops", "text/plain", 500);
        QTest::newRow("not json") << StandinReply::raw("<html></html>", "text/html");
    }

    void failedUploadLeavesTheSlotRetryable()
    {
        QFETCH(StandinReply, reply);
        screen->setReply(u"uploadImage"_s, reply);
        // An empty slot has nothing to retry.
        QVERIFY(!cell->retryUpload(3));
        pick(3, photo(Qt::blue));
        QVERIFY(waitForState(3, State::Failed));
        QCOMPARE(shownColour(cell->imgViewArray().at(3)), QColor(Qt::blue));
        QCOMPARE(cell->imagesUrlsArray().at(3), Paths(u""_s, u""_s));
        QVERIFY(!cell->hasOnePicAtLeast());
        QVERIFY(cell->retryButton(3)->isVisible());

        // The user taps "重新上传": the same photo goes again, and this time it arrives.
        screen->setReply(u"uploadImage"_s, uploaded(u"engine"_s));
        cell->retryButton(3)->click();
        QCOMPARE(cell->photoState(3), State::Uploading);
        QVERIFY(cell->retryButton(3)->isHidden());
        QVERIFY(waitForState(3, State::Uploaded));
        QCOMPARE(cell->imagesUrlsArray().at(3), pathsOf(u"engine"_s));
        QVERIFY(cell->hasOnePicAtLeast());
        const QList<StandinRequest> requests = screen->requests(u"uploadImage"_s);
        QCOMPARE(requests.size(), 2);
        // Equal bodies show that the retry resends the bytes already prepared for slot 3.
        QCOMPARE(requests.at(0).parts.first().body, requests.at(1).parts.first().body);
    }

    void oneFailureAmongSuccessesCountsAsMissing()
    {
        screen->setReply(u"uploadImage"_s, StandinReply::failure(u"上传失败"_s));
        pick(0, photo(Qt::red));
        QVERIFY(waitForState(0, State::Failed));
        screen->setReply(u"uploadImage"_s, uploaded(u"seat"_s));
        pick(5, photo(Qt::blue));
        QVERIFY(waitForState(5, State::Uploaded));
        // One uploaded slot is enough for `hasOnePicAtLeast`, even though slot 0 failed.
        QVERIFY(cell->hasOnePicAtLeast());
        QCOMPARE(cell->imagesUrlsArray().at(0), Paths(u""_s, u""_s));
    }

    void laterFailureKeepsTheEarlierPaths()
    {
        screen->setReply(u"uploadImage"_s, uploaded(u"first"_s));
        pick(4, photo(Qt::red));
        QVERIFY(waitForState(4, State::Uploaded));
        screen->setReply(u"uploadImage"_s, StandinReply::failure(u"上传失败"_s));
        pick(4, photo(Qt::green));
        QVERIFY(waitForState(4, State::Failed));
        QCOMPARE(shownColour(cell->imgViewArray().at(4)), QColor(Qt::green));
        // The failed replacement is shown, but the slot keeps the paths of its last successful
        // upload.
        QCOMPARE(cell->imagesUrlsArray().at(4), pathsOf(u"first"_s));
    }

    // A 100-megapixel photo through the album: it opens, the slot keeps a picture of the
    // size it draws, and the server gets it at a phone camera's 4032 pixels at most.
    void hundredMegapixelPhotoOpens()
    {
        const QString path = TestSupport::dataDirectory() + u"/large.jpg"_s;
        // 12000 × 8400 is a 10:7 photo. Scaled so its long side is 4032, it becomes 4032 × 0.7 =
        // 2822.4, kept as 2822, the height checked at the end.
        QVERIFY(TestPhotos::writeGreyJpeg(path, QSize(12000, 8400)));
        screen->setReply(u"uploadImage"_s, uploaded(u"large"_s));
        cell->takePhoto(slotCentre(0));
        QVERIFY(qobject_cast<AlertController *>(screen.root()->presentedViewController())->tapButton(u"从相册选择"_s));
        auto *picker = qobject_cast<ImagePickerController *>(screen.root()->presentedViewController());
        QVERIFY(picker);
        picker->fileDialog()->selectFile(path);
        // Accepting the file dialog goes through the picker's real completion path rather than
        // `didFinishPickingMediaWithInfo`.
        QVERIFY(QMetaObject::invokeMethod(picker->fileDialog(), "accept"));
        QVERIFY(!screen.root()->presentedViewController());

        QVERIFY(waitForState(0, State::Uploaded));
        QCOMPARE(cell->imagesUrlsArray().at(0), pathsOf(u"large"_s));
        ImageView *shown = cell->imgViewArray().at(0);
        QVERIFY(shown->isVisible());
        // The view's size in device pixels. The kept picture must cover it, but be no more than
        // twice as wide.
        const QSize drawn = shown->size() * shown->devicePixelRatio();
        QVERIFY(shown->image().width() >= drawn.width() && shown->image().height() >= drawn.height());
        QVERIFY2(shown->image().width() <= drawn.width() * 2, "the slot keeps a picture of the size it draws");
        // `value(0)` yields an empty request when none was recorded, so a missing upload fails as
        // a null image rather than crashing.
        const QImage sent = QImage::fromData(screen->requests(u"uploadImage"_s).value(0).parts.value(0).body, "JPEG");
        QVERIFY(!sent.isNull());
        QCOMPARE(sent.size(), QSize(UploadJpeg::longestSide, 2822));
    }

    // A photo gone from the album between the pick and its reading: the form says so and
    // the slot stays as it was.
    void photoThatDoesNotOpenChangesNothing()
    {
        screen->setReply(u"uploadImage"_s, uploaded(u"first"_s));
        pick(1, photo(Qt::red));
        QVERIFY(waitForState(1, State::Uploaded));
        const QString path = TestSupport::dataDirectory() + u"/gone.jpg"_s;
        QVERIFY(TestPhotos::writeJpeg(path, QSize(40, 30), Qt::green));
        // The file reads fine when checked. Removing it afterwards makes it fail only when the
        // cell reads it, after the pick.
        QCOMPARE(PickedPhoto::check(path), PickedPhoto::Verdict::Readable);
        QVERIFY(QFile::remove(path));
        cell->takePhoto(slotCentre(1));
        screen.root()->dismissViewControllerAnimated(false);
        cell->didFinishPickingMediaWithInfo(nullptr, PickedPhoto::fromFile(path));
        QTRY_VERIFY(screen.messages().contains(u"无法打开这张图片，请换一张"_s));
        QCOMPARE(cell->photoState(1), State::Uploaded);
        QCOMPARE(cell->imagesUrlsArray().at(1), pathsOf(u"first"_s));
        QCOMPARE(shownColour(cell->imgViewArray().at(1)), QColor(Qt::red));
        // Only the first photo's upload was sent; the unreadable pick made no request.
        QCOMPARE(screen->requests(u"uploadImage"_s).size(), 1);
    }

    // The form going while its photos are being made ready and sent runs nothing into it.
    void cellGoingAwayWhilePhotosAreMadeReady()
    {
        // Six picks queue six photos for preparation and upload, and the cell is deleted while
        // they are pending.
        screen->setReply(u"uploadImage"_s, uploaded(u"late"_s, 300));
        for (int slot = 0; slot < 6; ++slot)
            pick(slot, photo(Qt::blue));
        delete cell;
        cell = nullptr;
        // The worker takes one photo at a time: once this one is back, those before it were done.
        QObject probe;
        bool ready = false;
        // A probe job queued after the six. Since the worker handles one photo at a time, its
        // callback firing means the earlier jobs have run against the deleted cell.
        PhotoPreparation::prepare(photo(Qt::red), QSize(8, 8), &probe,
                                  [&ready](const PreparedPhoto &) { ready = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ready, 10000);
    }
};

VELMORA_TEST_MAIN(TakeCarPhotoCellTest)
#include "tst_take_car_photo_cell.moc"
