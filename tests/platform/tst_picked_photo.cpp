#include "platform/base/PickedPhoto.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImageReader>

using namespace Qt::StringLiterals;

using Verdict = PickedPhoto::Verdict;
Q_DECLARE_METATYPE(PickedPhoto::Verdict)

namespace {

QString pathOf(const QString &name)
{
    return TestSupport::dataDirectory() + u"/"_s + name;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A JPEG cut short, as a copy that broke off: its decoder only warns and fills the rest grey.
bool writeTruncatedJpeg(const QString &path)
{
    return TestPhotos::writeJpeg(path, QSize(640, 480), Qt::blue) && QFile::resize(path, QFile(path).size() / 2);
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
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"24mp.png"_s), QSize(6000, 4000)));
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"25mp.png"_s), QSize(6000, 4200)));
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"100mp.png"_s), QSize(10000, 10000)));
        // A progressive JPEG is read at a reduced size too, but its decoder keeps the whole
        // image's coefficients: about 3 bytes a pixel.
        QVERIFY(TestPhotos::writeJpegClaiming(pathOf(u"8mp-progressive.jpg"_s), QSize(3264, 2448), true));
        QVERIFY(TestPhotos::writeJpegClaiming(pathOf(u"100mp-progressive.jpg"_s), QSize(12000, 8400), true));
        // 16 bits a channel: 8 bytes a pixel.
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"12mp-16bit.png"_s), QSize(4000, 3000), 16));
        QVERIFY(TestPhotos::writePngClaiming(pathOf(u"24mp-16bit.png"_s), QSize(6000, 4000), 16));
        // A 10 x 10 frame on a logical screen of 6000 x 6000, which Qt's decoder draws whole.
        QVERIFY(writeBytes(pathOf(u"screen.gif"_s),
                           QByteArray::fromHex("474946383961701770170000002c000000000a000a000002003b")));
        QTest::newRow("text") << u"notes.jpg"_s << Verdict::NotAnImage;
        QTest::newRow("missing") << u"nothing.jpg"_s << Verdict::NotAnImage;
        QTest::newRow("small JPEG") << u"small.jpg"_s << Verdict::Readable;
        QTest::newRow("small PNG") << u"small.png"_s << Verdict::Readable;
        QTest::newRow("100-megapixel JPEG") << u"100mp.jpg"_s << Verdict::Readable;
        QTest::newRow("400-megapixel JPEG") << u"400mp.jpg"_s << Verdict::TooLarge;
        // A PNG is decoded whole: up to 24 megapixels, 96 MB.
        QTest::newRow("24-megapixel PNG") << u"24mp.png"_s << Verdict::Readable;
        QTest::newRow("25-megapixel PNG") << u"25mp.png"_s << Verdict::TooLarge;
        QTest::newRow("100-megapixel PNG") << u"100mp.png"_s << Verdict::TooLarge;
        QTest::newRow("8-megapixel progressive JPEG") << u"8mp-progressive.jpg"_s << Verdict::Readable;
        QTest::newRow("100-megapixel progressive JPEG") << u"100mp-progressive.jpg"_s << Verdict::TooLarge;
        QTest::newRow("12-megapixel PNG, 16 bits") << u"12mp-16bit.png"_s << Verdict::Readable;
        QTest::newRow("24-megapixel PNG, 16 bits") << u"24mp-16bit.png"_s << Verdict::TooLarge;
        QTest::newRow("GIF on a 144 MB screen") << u"screen.gif"_s << Verdict::TooLarge;
    }

    // Judged from the header, and never by raising Qt's allocation limit, which holds for
    // every thread of the process.
    void check()
    {
        QFETCH(QString, name);
        QFETCH(Verdict, verdict);
        const int limit = QImageReader::allocationLimit();
        QCOMPARE(PickedPhoto::check(pathOf(name)), verdict);
        // Nor is one refused here read on the worker (the headers above have no picture after them).
        if (verdict != Verdict::Readable)
            QVERIFY(PickedPhoto::fromFile(pathOf(name)).read(400).isNull());
        QCOMPARE(QImageReader::allocationLimit(), limit);
    }

    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("longestSide");
        QTest::addColumn<QSize>("size");
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"1600.jpg"_s), QSize(1600, 1200), Qt::blue));
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"1000.jpg"_s), QSize(1000, 750), Qt::blue));
        QVERIFY(TestPhotos::writeJpeg(pathOf(u"turned.jpg"_s), QSize(800, 600), Qt::blue,
                                      QImageIOHandler::TransformationRotate90));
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
        QVERIFY(writeTruncatedJpeg(pathOf(u"cut.jpg"_s)));
        QTest::newRow("JPEG cut short") << u"cut.jpg"_s << 400 << QSize(0, 0);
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
