/*
 * Checks how a picked photo is made ready for upload. Its JPEG is capped at 4032 pixels on the
 * long side, and its preview is scaled to cover the slot. A photo that cannot be read gives a null
 * result. The asynchronous `prepare` runs off the caller's thread, hands its result back on the
 * main thread, and drops the callback once its owner object or the returned job is deleted.
 * `filled` supplies solid images so that only their size matters.
 */
#include "core/net/PhotoPreparation.h"
#include "core/net/UploadJpeg.h"
#include "platform/base/PickedPhoto.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// A solid, opaque image of the given size, so the encoded JPEG's decoded size depends only on the
// dimensions asked for.
QImage filled(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

// A picked photo made ready for its slot: the JPEG the server gets and the picture the
// slot draws, made on the photo worker and handed back only while their owner lives.
class PhotoPreparationTest : public QObject
{
    Q_OBJECT

private slots:
    void uploadIsAtMost4032OnItsLongSide_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("sent");
        // The short side is cut down, not rounded: 100 × 4032 / 5000 = 80.64 gives 80, and 90 ×
        // 4032 / 6000 = 60.48 gives 60.
        QTest::newRow("wide") << QSize(5000, 100) << QSize(4032, 80);
        QTest::newRow("tall") << QSize(90, 6000) << QSize(60, 4032);
        // The limit is inclusive: a 4032 × 3024 image goes out at its own size.
        QTest::newRow("a phone camera's own") << QSize(4032, 3024) << QSize(4032, 3024);
        // Images under the limit are never enlarged.
        QTest::newRow("small") << QSize(64, 48) << QSize(64, 48);
    }

    void uploadIsAtMost4032OnItsLongSide()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, sent);
        const QByteArray jpeg = UploadJpeg::encode(filled(image));
        // The bytes must open with the JPEG start-of-image marker, not some other format.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        // Decoding the bytes back gives the size the server will actually receive.
        QCOMPARE(QImage::fromData(jpeg, "JPEG").size(), sent);
    }

    void nullImageEncodesToNothing() { QVERIFY(UploadJpeg::encode(QImage()).isEmpty()); }

    void previewCoversTheSlotAndNoMore_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("preview");
        // The preview fills the 80 × 60 slot at the photo's aspect ratio. A 4:3 photo lands
        // exactly on 80 × 60. A portrait keeps width 80 and gets 1600 × 80 / 1200 = 106.67, cut to
        // 106, which overflows the slot's height.
        QTest::newRow("landscape") << QSize(1600, 1200) << QSize(80, 60);
        QTest::newRow("portrait") << QSize(1200, 1600) << QSize(80, 106);
        // A photo smaller than the slot keeps its own size rather than being scaled up.
        QTest::newRow("smaller than the slot") << QSize(64, 48) << QSize(64, 48);
    }

    void previewCoversTheSlotAndNoMore()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, preview);
        const PreparedPhoto prepared = PhotoPreparation::prepared(filled(photo), QSize(80, 60));
        QCOMPARE(prepared.preview.size(), preview);
        // Below the 4032 limit the uploaded JPEG keeps the photo's full size whatever the preview
        // became.
        QCOMPARE(QImage::fromData(prepared.jpeg, "JPEG").size(), photo);
    }

    void photoThatDoesNotOpenIsNull()
    {
        // Three kinds of input that must give a null result: a path that does not exist, a file
        // that is not an image, and a JPEG missing its last 100 bytes.
        QVERIFY(PhotoPreparation::prepared(PickedPhoto::fromFile(u"/nowhere/photo.jpg"_s), QSize(80, 60)).isNull());
        const QString notes = TestSupport::dataDirectory() + u"/notes.jpg"_s;
        QVERIFY(TestPhotos::writeNotAnImage(notes));
        QVERIFY(PhotoPreparation::prepared(PickedPhoto::fromFile(notes), QSize(80, 60)).isNull());
        // Cut short, a JPEG still decodes, grey where its data ends, with only a warning.
        const QString cut = TestSupport::dataDirectory() + u"/cut.jpg"_s;
        QVERIFY(TestPhotos::writeJpeg(cut, QSize(640, 480), Qt::red));
        QVERIFY(QFile::resize(cut, QFile(cut).size() - 100));
        // The truncated file is still expected to be null, even though it decodes.
        QVERIFY(PhotoPreparation::prepared(PickedPhoto::fromFile(cut), QSize(80, 60)).isNull());
    }

    void preparedOnTheWorkerAndHandedBackOnTheMainThread()
    {
        QObject context;
        std::optional<PreparedPhoto> result;
        QThread *ranOn = nullptr;
        PhotoPreparation::prepare(filled(QSize(640, 480)), QSize(80, 60), &context, [&](const PreparedPhoto &prepared) {
            result = prepared;
            ranOn = QThread::currentThread();
        });
        // Nothing has arrived when `prepare` returns, so the callback is never run synchronously.
        QVERIFY(!result);
        // Spins the event loop for up to ten seconds so the queued hand-back can be delivered.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        QCOMPARE(ranOn, QThread::currentThread());
        QCOMPARE(result->preview.size(), QSize(80, 60));
        QVERIFY(!result->isNull());
        // After the hand-back, nothing is left parented to the context object.
        QVERIFY(context.children().isEmpty());
    }

    void goneOwnerGetsNothing()
    {
        bool ranIntoTheGone = false;
        auto *gone = new QObject;
        // Owner deleted before the work finishes: its callback must not run.
        PhotoPreparation::prepare(filled(QSize(640, 480)), QSize(80, 60), gone,
                                  [&](const PreparedPhoto &) { ranIntoTheGone = true; });
        QObject dropped;
        // The returned job object is the other handle, and deleting it also cancels delivery while
        // the owner lives.
        QObject *job = PhotoPreparation::prepare(filled(QSize(640, 480)), QSize(80, 60), &dropped,
                                                 [&](const PreparedPhoto &) { ranIntoTheGone = true; });
        delete gone;
        delete job;
        // The worker takes one photo at a time: once a later one is back, those before it were done.
        QObject probe;
        bool probed = false;
        PhotoPreparation::prepare(filled(QSize(8, 8)), QSize(8, 8), &probe,
                                  [&](const PreparedPhoto &) { probed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(probed, 10000);
        // Checked only after the probe came back, so both cancelled jobs have had time to finish.
        QVERIFY(!ranIntoTheGone);
    }
};

VELMORA_LOGIC_TEST_MAIN(PhotoPreparationTest)
#include "tst_photo_preparation.moc"
