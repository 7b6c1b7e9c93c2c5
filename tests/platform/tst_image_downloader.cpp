#include "platform/widgets/ImageDownloader.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// An image host that misbehaves in one way, on a port of its own.
class HostileHost : public QObject
{
public:
    enum class Behaviour { HugeDeclared, HugeStreamed, Trickling, RedirectElsewhere, Silent, SilentAfterHeaders };

    HostileHost(Behaviour behaviour, quint16 elsewherePort)
        : m_behaviour(behaviour)
        , m_elsewherePort(elsewherePort)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] {
                    m_hungUp = true;
                    ++m_hangUps;
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // Whether the client has closed the connection (the host never does).
    bool hungUp() const { return m_hungUp; }
    int hangUps() const { return m_hangUps; }
    int requests() const { return m_requests; }

private:
    static void send(QTcpSocket *socket, const QByteArray &bytes) { socket->write(bytes); }

    void answer(QTcpSocket *socket)
    {
        socket->readAll();
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        ++m_requests;
        const QByteArray gifHead("GIF89a\x04\x00\x04\x00\x00\x00\x00", 13);
        switch (m_behaviour) {
        case Behaviour::HugeDeclared:
            send(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 1000000000\r\n\r\n" + gifHead);
            break;
        case Behaviour::HugeStreamed:
            // No length: the reply runs until the host closes it, which it never does.
            send(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nConnection: close\r\n\r\n" + gifHead);
            // Paced, so that the host does not hold the thread the client shares with it.
            {
                auto *stream = new QTimer(socket);
                connect(stream, &QTimer::timeout, socket, [socket] {
                    if (socket->bytesToWrite() < 64 * 1024)
                        send(socket, QByteArray(64 * 1024, 'x'));
                });
                stream->start(5);
            }
            break;
        case Behaviour::Trickling: {
            send(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 100000\r\n\r\n" + gifHead);
            auto *drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { send(socket, "x"); });
            drip->start(20);
            break;
        }
        case Behaviour::RedirectElsewhere:
            send(socket,
                 u"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%1/photo.png\r\nContent-Length: 0\r\n\r\n"_s
                     .arg(m_elsewherePort)
                     .toLatin1());
            break;
        case Behaviour::Silent:
            break;
        case Behaviour::SilentAfterHeaders:
            send(socket, "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 1000\r\n\r\n" + gifHead);
            break;
        }
    }

    QTcpServer m_server;
    Behaviour m_behaviour;
    quint16 m_elsewherePort;
    bool m_hungUp = false;
    int m_hangUps = 0;
    int m_requests = 0;
};

// Answers every address with a small PNG, or, while held, holds every request it gets.
class PictureHost : public QObject
{
public:
    explicit PictureHost(bool held)
        : m_held(held)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (socket->property("asked").toBool())
                        return;
                    socket->setProperty("asked", true);
                    ++m_requests;
                    if (m_held)
                        m_waiting.append(socket);
                    else
                        answer(socket);
                });
            }
        });
    }

    QUrl url(int n) const { return QUrl(u"http://127.0.0.1:%1/%2.png"_s.arg(m_server.serverPort()).arg(n)); }
    int requests() const { return m_requests; }
    void release()
    {
        m_held = false;
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_waiting, {})) {
            if (socket)
                answer(socket);
        }
    }

private:
    static void answer(QTcpSocket *socket)
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(png.size()) + "\r\n\r\n" + png);
        // A request a connection: what the host counts is what the client asked.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_held;
    int m_requests = 0;
    QList<QPointer<QTcpSocket>> m_waiting;
};

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A PNG header claiming `claimed`, and no picture after it.
QByteArray pngClaiming(const QSize &claimed)
{
    QByteArray bytes = encoded(filled(QSize(1, 1)), "PNG");
    // IHDR's width and height, big-endian, right after the signature and the chunk's length and type.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char(claimed.width() >> (24 - 8 * i));
        bytes[20 + i] = char(claimed.height() >> (24 - 8 * i));
    }
    return bytes;
}

// A host on a thread of its own that streams a reply as fast as the connection takes it, and
// counts what it sent until the client hangs up.
class FloodingHost : public QObject
{
public:
    enum class Framing { NoLength, Chunked, LengthTooLarge };

    explicit FloodingHost(Framing framing)
        : m_framing(framing)
    {
    }

    // On the host's thread.
    void listen()
    {
        auto *server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost, 0);
        connect(server, &QTcpServer::newConnection, this, [this, server] {
            while (QTcpSocket *socket = server->nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { flood(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, [this] { m_hungUp.storeRelease(1); });
            }
        });
        m_port.storeRelease(server->serverPort());
    }

    quint16 port() const { return quint16(m_port.loadAcquire()); }
    bool hungUp() const { return m_hungUp.loadAcquire() != 0; }
    qint64 sent() const { return m_sent.loadAcquire(); }

private:
    void answer(QTcpSocket *socket)
    {
        socket->readAll();
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n";
        switch (m_framing) {
        case Framing::NoLength:
            head += "Connection: close\r\n";
            break;
        case Framing::Chunked:
            head += "Transfer-Encoding: chunked\r\n";
            break;
        case Framing::LengthTooLarge:
            head += "Content-Length: 300000000\r\n";
            break;
        }
        socket->write(head + "\r\n");
        flood(socket);
    }

    void flood(QTcpSocket *socket)
    {
        if (!socket->property("answered").toBool() || socket->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray block(256 * 1024, 'x');
        while (socket->bytesToWrite() < 1024 * 1024 && m_sent.loadAcquire() < 300'000'000) {
            if (m_framing == Framing::Chunked)
                socket->write(QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n");
            else
                socket->write(block);
            m_sent.fetchAndAddOrdered(block.size());
        }
    }

    Framing m_framing;
    QAtomicInt m_port = 0;
    QAtomicInt m_hungUp = 0;
    QAtomicInteger<qint64> m_sent = 0;
};

// A picture that once cost far more to decode than its header's size said.
QByteArray reproducer(const char *name)
{
    QFile file(QStringLiteral(VELMORA_IMAGE_REPRODUCERS "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray progressiveJpeg(const QSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(filled(size));
    return bytes;
}

// `jpeg` with its frame header claiming `claimed`: refused before any of it is decoded.
QByteArray claimingSize(QByteArray jpeg, const QSize &claimed)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC2");
    if (frame < 0)
        return {};
    jpeg[frame + 5] = char(claimed.height() >> 8);
    jpeg[frame + 6] = char(claimed.height() & 0xFF);
    jpeg[frame + 7] = char(claimed.width() >> 8);
    jpeg[frame + 8] = char(claimed.width() & 0xFF);
    return jpeg;
}

} // namespace

using Behaviour = HostileHost::Behaviour;
using Showing = ImageDownloader::Showing;
Q_DECLARE_METATYPE(ImageDownloader::Showing)
Q_DECLARE_METATYPE(HostileHost::Behaviour)
Q_DECLARE_METATYPE(FloodingHost::Framing)

// An image host is outside input: a download keeps the bounds of the app's server client,
// and a picture comes back no larger than it is shown, whatever its header claims.
class ImageDownloaderTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ImageDownloader::shared().clearMemory();
        ImageDownloader::shared().clearDisk();
    }

    void cleanup()
    {
        ImageDownloader &images = ImageDownloader::shared();
        images.setDeadline(ImageDownloader::defaultDeadline);
        images.setMaxReplyBytes(ImageDownloader::defaultMaxReplyBytes);
        images.setTransferTimeout(ImageDownloader::defaultTransferTimeout);
    }

    // A host that answers nothing holds a download only until its transfer time-out, and
    // the place is then free: more downloads than the places ever held all end.
    void aStalledTransferEndsAndFreesItsPlace_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::newRow("no answer at all") << Behaviour::Silent;
        QTest::newRow("silent after its headers") << Behaviour::SilentAfterHeaders;
    }

    void aStalledTransferEndsAndFreesItsPlace()
    {
        QFETCH(Behaviour, behaviour);
        HostileHost host(behaviour, 0);
        ImageDownloader &images = ImageDownloader::shared();
        images.setTransferTimeout(200);
        QObject context;
        QStringList errors;
        constexpr int pictures = 6;
        for (int i = 0; i < pictures; ++i) {
            images.downloadImage(QUrl(u"http://127.0.0.1:%1/banner-%2.gif"_s.arg(host.port()).arg(i)), &context, {},
                                 [&](const QImage &image, const QString &reason) {
                                     QVERIFY(image.isNull());
                                     errors.append(reason);
                                 });
        }
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), pictures, 20000);
        for (const QString &error : std::as_const(errors))
            QVERIFY2(error.startsWith(u"nothing received for 200 ms"_s), qPrintable(error));
        QCOMPARE(host.requests(), pictures);
        QTRY_COMPARE_WITH_TIMEOUT(host.hangUps(), pictures, 20000);
    }

    // However long a host holds its downloads, another host's pictures do not wait for them.
    void aSlowHostLeavesAPlaceForAnother()
    {
        PictureHost slow(true);
        PictureHost healthy(false);
        ImageDownloader &images = ImageDownloader::shared();
        // The slow host holds its downloads for as long as the test asks, not a time-out.
        images.setTransferTimeout(600000);
        QObject context;
        int slowDone = 0;
        int healthyDone = 0;
        for (int i = 0; i < 5; ++i) {
            images.downloadImage(slow.url(i), &context, {}, [&](const QImage &image, const QString &reason) {
                QVERIFY2(!image.isNull(), qPrintable(reason));
                ++slowDone;
            });
        }
        for (int i = 0; i < 3; ++i) {
            images.downloadImage(healthy.url(i), &context, {}, [&](const QImage &image, const QString &reason) {
                QVERIFY2(!image.isNull(), qPrintable(reason));
                ++healthyDone;
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(healthyDone, 3, 20000);
        QCOMPARE(slowDone, 0);
        QCOMPARE(slow.requests(), 3);
        slow.release();
        QTRY_COMPARE_WITH_TIMEOUT(slowDone, 5, 20000);
        QCOMPARE(slow.requests(), 5);
    }

    void aHostileHostGetsNoImageAndNoMore_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<QString>("why");
        QTest::newRow("a gigabyte declared") << Behaviour::HugeDeclared << u"reply larger than"_s;
        QTest::newRow("no end to the reply") << Behaviour::HugeStreamed << u"reply larger than"_s;
        QTest::newRow("a byte now and then") << Behaviour::Trickling << u"no image within"_s;
        QTest::newRow("redirect to another port") << Behaviour::RedirectElsewhere << u"HTTP status 302"_s;
    }

    void aHostileHostGetsNoImageAndNoMore()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(QString, why);
        QTcpServer elsewhere;
        QVERIFY(elsewhere.listen(QHostAddress::LocalHost, 0));
        HostileHost host(behaviour, elsewhere.serverPort());
        ImageDownloader &images = ImageDownloader::shared();
        images.setMaxReplyBytes(256 * 1024);
        // Shorter than any wait below; the transfer time-out never passes while a byte comes now and then.
        images.setDeadline(500);

        QObject context;
        std::optional<QString> error;
        images.downloadImage(QUrl(u"http://127.0.0.1:%1/photo.gif"_s.arg(host.port())), &context, {},
                             [&](const QImage &image, const QString &reason) {
                                 QVERIFY(image.isNull());
                                 error = reason;
                             });
        QTRY_VERIFY_WITH_TIMEOUT(error.has_value(), 20000);
        QVERIFY2(error->contains(why), qPrintable(*error));
        if (behaviour != Behaviour::RedirectElsewhere)
            QTRY_VERIFY_WITH_TIMEOUT(host.hungUp(), 20000);
        QVERIFY(!elsewhere.hasPendingConnections());
    }

    // A refused reply closes its connection, whatever its framing: the host stops sending
    // long before its 300 MB, however fast the connection takes them.
    void aRefusedReplyClosesItsConnection_data()
    {
        QTest::addColumn<FloodingHost::Framing>("framing");
        QTest::newRow("no length") << FloodingHost::Framing::NoLength;
        QTest::newRow("chunked") << FloodingHost::Framing::Chunked;
        QTest::newRow("length too large") << FloodingHost::Framing::LengthTooLarge;
    }

    void aRefusedReplyClosesItsConnection()
    {
        QFETCH(FloodingHost::Framing, framing);
        QThread thread;
        auto *host = new FloodingHost(framing);
        host->moveToThread(&thread);
        connect(&thread, &QThread::finished, host, &QObject::deleteLater);
        thread.start();
        const auto stopHost = qScopeGuard([&thread] {
            thread.quit();
            thread.wait();
        });
        QMetaObject::invokeMethod(
            host, [host] { host->listen(); }, Qt::BlockingQueuedConnection);
        ImageDownloader &images = ImageDownloader::shared();
        images.setMaxReplyBytes(256 * 1024);

        QObject context;
        std::optional<QString> error;
        images.downloadImage(QUrl(u"http://127.0.0.1:%1/banner.gif"_s.arg(host->port())), &context, {},
                             [&](const QImage &, const QString &reason) { error = reason; });
        QTRY_VERIFY_WITH_TIMEOUT(error.has_value(), 20000);
        QVERIFY2(error->contains(u"reply larger than"_s), qPrintable(*error));
        QTRY_VERIFY_WITH_TIMEOUT(host->hungUp(), 20000);
        const qint64 sent = host->sent();
        QVERIFY2(sent < 64 * 1024 * 1024, qPrintable(u"%1 bytes sent"_s.arg(sent)));
    }

    // No picture is decoded past a few times the size it is shown at, nor costs more than
    // the budget to decode, whatever its header says.
    void decodedWithinTheShownSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("decoded");
        // A frame 0 pixels wide on a logical screen of 2048 x 10760: Qt's decoder draws the screen.
        const QByteArray zeroWidthFrame =
            QByteArray::fromHex("4749463839610008082af000000000000000002c0000000000000808000200003b");
        const QByteArray whole = encoded(filled(QSize(64, 48)), "JPEG");
        QTest::newRow("GIF of a 0-wide frame") << zeroWidthFrame << QSize(100, 100) << QSize();
        QTest::newRow("very wide PNG in a thumbnail")
            << encoded(filled(QSize(6000, 4)), "PNG") << QSize(100, 100) << QSize(400, 1);
        QTest::newRow("PNG covering its cell")
            << encoded(filled(QSize(400, 300)), "PNG") << QSize(100, 100) << QSize(133, 100);
        QTest::newRow("PNG without a size: a screen")
            << encoded(filled(QSize(3000, 1500)), "PNG") << QSize() << QSize(1334, 667);
        QTest::newRow("PNG smaller than shown")
            << encoded(filled(QSize(20, 10)), "PNG") << QSize(100, 100) << QSize(20, 10);
        QTest::newRow("header claiming 400 megapixels")
            << pngClaiming(QSize(20000, 20000)) << QSize(100, 100) << QSize();
        QTest::newRow("JPEG") << whole << QSize(32, 24) << QSize(32, 24);
        QTest::newRow("JPEG cut short") << whole.left(whole.size() - 40) << QSize(32, 24) << QSize();
        QTest::newRow("text") << "GIF89a, or not"_ba << QSize(100, 100) << QSize();
        // A progressive JPEG's decoder holds every coefficient of the whole image, however
        // small it is read: 1.2 GB for these 1,431 bytes.
        QTest::newRow("progressive JPEG claiming 20000 x 20000")
            << reproducer("jpeg-progressive-claims-20000x20000.jpg") << QSize(110, 80) << QSize();
        QTest::newRow("progressive JPEG") << progressiveJpeg(QSize(64, 48)) << QSize(32, 24) << QSize(32, 24);
        // 16 bits a channel: 96 MB for 12 megapixels.
        QTest::newRow("16-bit PNG of 12 megapixels")
            << reproducer("png-16bit-3464x3464.png") << QSize(100, 100) << QSize();
        QImage deep(QSize(20, 10), QImage::Format_RGBA64);
        deep.fill(Qt::darkCyan);
        QTest::newRow("16-bit PNG") << encoded(deep, "PNG") << QSize(100, 100) << QSize(20, 10);
    }

    // A photo shown alone, full screen, may cost more: a progressive JPEG as large as the
    // app's own uploads shows there, not among others; one larger still shows nowhere.
    void aPhotoShownAloneMayCostMore_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Showing>("showing");
        QTest::addColumn<QSize>("decoded");
        const QByteArray upload = progressiveJpeg(QSize(4032, 4032));
        QTest::newRow("4032 x 4032 progressive, alone") << upload << Showing::AloneFullScreen << QSize(1334, 1334);
        QTest::newRow("4032 x 4032 progressive, among others") << upload << Showing::AmongOthers << QSize();
        QTest::newRow("8000 x 6000 progressive, alone")
            << claimingSize(progressiveJpeg(QSize(64, 48)), QSize(8000, 6000)) << Showing::AloneFullScreen << QSize();
    }

    void aPhotoShownAloneMayCostMore()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Showing, showing);
        QFETCH(QSize, decoded);
        QVERIFY(!bytes.isEmpty());
        bool refused = false;
        const QImage image = ImageDownloader::decode(bytes, {}, showing, &refused);
        QCOMPARE(image.size(), decoded.isValid() ? decoded : QSize(0, 0));
        QCOMPARE(refused, !decoded.isValid());
    }

    void decodedWithinTheShownSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QFETCH(QSize, decoded);
        QVERIFY(!bytes.isEmpty());
        const QImage image = ImageDownloader::decode(bytes, shown);
        QCOMPARE(image.size(), decoded.isValid() ? decoded : QSize(0, 0));
        if (!image.isNull())
            QVERIFY(image.depth() <= 32);
    }
};

VELMORA_TEST_MAIN(ImageDownloaderTest)
#include "tst_image_downloader.moc"
