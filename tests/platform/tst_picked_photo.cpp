#include "platform/base/PickedPhoto.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QImageReader>

using namespace Qt::StringLiterals;

using Verdict = PickedPhoto::Verdict;
Q_DECLARE_METATYPE(PickedPhoto::Verdict)

namespace {

QString pathOf(const QString &name)
{
    return TestSupport::dataDirectory() + u"/"_s + name;
}

} // namespace

// What the album lets through, judged from a file's header, and how a photo is read for
// a slot: upright, at a reduced size, never decoded whole when it is a JPEG.
class PickedPhotoTest : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Verdict>("verdict");
        QVERIFY(TestPhotos::writeNotAnImage(pathOf(u"notes.jpg"_s)));
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"small.jpg"_s), QSize(64, 48), Qt::red));
        QVERIFY(QImage(32, 32, QImage::Format_ARGB32).save(pathOf(u"small.png"_s)));
        // Headers alone: what decides is the size they claim.
        QVERIFY(TestPhotos::writeJpegClaiming(pathOf(u"100mp.jpg"_s), QSize(12000, 8400)));
        QVERIFY(TestPhotos::writeJpegClaiming(pathOf(u"400mp.jpg"_s), QSize(20000, 20000)));
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"100mp.png"_s), QSize(10000, 10000)));
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"144mp.png"_s), QSize(12000, 12000)));
        QTest::newRow("text") << u"notes.jpg"_s << Verdict::NotAnImage;
        QTest::newRow("missing") << u"nothing.jpg"_s << Verdict::NotAnImage;
        QTest::newRow("small JPEG") << u"small.jpg"_s << Verdict::Readable;
        QTest::newRow("small PNG") << u"small.png"_s << Verdict::Readable;
        QTest::newRow("100-megapixel JPEG") << u"100mp.jpg"_s << Verdict::Readable;
        QTest::newRow("400-megapixel JPEG") << u"400mp.jpg"_s << Verdict::TooLarge;
        QTest::newRow("100-megapixel PNG, 400 MB whole") << u"100mp.png"_s << Verdict::Readable;
        QTest::newRow("144-megapixel PNG, 576 MB whole") << u"144mp.png"_s << Verdict::TooLarge;
    }

    void check()
    {
        QFETCH(QString, name);
        QFETCH(Verdict, verdict);
        QCOMPARE(PickedPhoto::check(pathOf(name)), verdict);
    }

    // A JPEG never needs Qt's allocation limit raised; a PNG decoded whole raises it to what it needs.
    void allocationLimitFollowsWhatIsDecodedWhole()
    {
        const int before = QImageReader::allocationLimit();
        QVERIFY(TestPhotos::writeJpegClaiming(pathOf(u"jpeg.jpg"_s), QSize(12000, 8400)));
        QCOMPARE(PickedPhoto::check(pathOf(u"jpeg.jpg"_s)), Verdict::Readable);
        QCOMPARE(QImageReader::allocationLimit(), before);
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"png.png"_s), QSize(10000, 10000)));
        QCOMPARE(PickedPhoto::check(pathOf(u"png.png"_s)), Verdict::Readable);
        QVERIFY(QImageReader::allocationLimit() >= 400 * 1000 * 1000 / (1024 * 1024));
    }

    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("longestSide");
        QTest::addColumn<QSize>("size");
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"1600.jpg"_s), QSize(1600, 1200), Qt::blue));
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"1000.jpg"_s), QSize(1000, 750), Qt::blue));
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"turned.jpg"_s), QSize(800, 600), Qt::blue, QImageIOHandler::TransformationRotate90));
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"64.jpg"_s), QSize(64, 48), Qt::blue));
        QImage png(900, 600, QImage::Format_RGB32);
        png.fill(Qt::blue);
        QVERIFY(png.save(pathOf(u"900.png"_s)));
        // 1600 / 4: the decoder's own quarter size, taken as it is.
        QTest::newRow("JPEG at a quarter") << u"1600.jpg"_s << 400 << QSize(400, 300);
        // 1000 * 3/8 = 375 falls short of 400: decoded at 4/8 and scaled to 400.
        QTest::newRow("JPEG scaled to the bound") << u"1000.jpg"_s << 400 << QSize(400, 300);
        QTest::newRow("JPEG turned by its EXIF") << u"turned.jpg"_s << 400 << QSize(300, 400);
        QTest::newRow("JPEG within the bound") << u"64.jpg"_s << 400 << QSize(64, 48);
        QTest::newRow("PNG") << u"900.png"_s << 400 << QSize(400, 266);
        QTest::newRow("missing") << u"nothing.jpg"_s << 400 << QSize(0, 0);
    }

    void read()
    {
        QFETCH(QString, name);
        QFETCH(int, longestSide);
        QFETCH(QSize, size);
        const QImage image = PickedPhoto::fromFile(pathOf(name)).read(longestSide);
        QCOMPARE(image.size(), size);
        if (!image.isNull())
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).blue() > 200, true);
    }

    void imageInMemory()
    {
        QImage wide(1200, 300, QImage::Format_RGB32);
        wide.fill(Qt::green);
        QCOMPARE(PickedPhoto(wide).read(400).size(), QSize(400, 100));
        QCOMPARE(PickedPhoto(wide).read(2000).size(), wide.size());
        QVERIFY(PickedPhoto().isNull());
        QVERIFY(PickedPhoto().read(400).isNull());
    }
};

VELMORA_LOGIC_TEST_MAIN(PickedPhotoTest)
#include "tst_picked_photo.moc"
