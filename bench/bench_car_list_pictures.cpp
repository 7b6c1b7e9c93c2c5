// A car list whose rows each show a different large JPEG (15 MB by default), served from a
// host on this machine, in a thread of its own, as fast as the loopback carries them: the
// longest the main thread does not turn its event loop while the pictures download, decode
// and show (once the rows are made and painted), the resident memory over the list shown
// without pictures, at its peak and once every picture is shown, and what the disk cache
// keeps of them. Goals: no stall over one frame (16.7 ms, on a quiet machine), no more than
// +64 MB after, and the disk cache within its bound.
//
//     bench_car_list_pictures [--pictures N] [--size WxH] [--tiny]
//
// The window is tall enough for every row to be on screen, so that every picture is asked
// for at once. With --tiny: four small pictures (the run that CI makes).
#include "bench/PhotoBench.h"
#include "core/lists/PagedListView.h"
#include "market/VMCarListViewController.h"
#include "platform/base/Paths.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/ImageDownloader.h"
#include "platform/widgets/RefreshControl.h"
#include "tests/support/SamplePhotos.h"

#include <QAtomicInt>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>

using namespace PhotoBench;

namespace {

// Serves /car-<n>.jpg: one JPEG told apart per address by a comment segment after its start
// marker, so that every address is a picture of its own to the caches.
class PictureHost : public QObject
{
public:
    explicit PictureHost(const QByteArray &picture)
        : m_picture(picture)
    {
    }

    // On the host's thread.
    void listen()
    {
        auto *server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost, 0);
        connect(server, &QTcpServer::newConnection, this, [this, server] {
            while (QTcpSocket *socket = server->nextPendingConnection())
                serve(socket);
        });
        m_port.storeRelease(server->serverPort());
    }

    quint16 port() const { return quint16(m_port.loadAcquire()); }
    int served() const { return m_served.loadAcquire(); }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QByteArray path = request.split(' ').value(1);
            QByteArray comment = "car " + path;
            QByteArray head("\xFF\xD8\xFF\xFE", 4);
            head.append(char((comment.size() + 2) >> 8)).append(char((comment.size() + 2) & 0xFF)).append(comment);
            const qint64 length = head.size() + m_picture.size() - 2;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(length) + "\r\n\r\n" + head);
            socket->setProperty("offset", qint64(2));
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { more(socket); });
            more(socket);
        });
    }

    void more(QTcpSocket *socket)
    {
        qint64 offset = socket->property("offset").toLongLong();
        while (offset < m_picture.size() && socket->bytesToWrite() < 1024 * 1024) {
            const qint64 chunk = qMin<qint64>(256 * 1024, m_picture.size() - offset);
            socket->write(m_picture.constData() + offset, chunk);
            offset += chunk;
        }
        socket->setProperty("offset", offset);
        if (offset == m_picture.size() && socket->bytesToWrite() == 0 && !socket->property("done").toBool()) {
            socket->setProperty("done", true);
            m_served.ref();
            socket->disconnectFromHost();
        }
    }

    const QByteArray m_picture;
    QAtomicInt m_port = 0;
    QAtomicInt m_served = 0;
};

QByteArray carListReply(int count, quint16 port)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        data.append(QJsonObject{
            {QStringLiteral("carid"), QString::number(i + 1)},
            {QStringLiteral("commission"), 1000},
            {QStringLiteral("carImage"), QStringLiteral("http://127.0.0.1:%1/car-%2.jpg").arg(port).arg(i + 1)},
            {QStringLiteral("brandName"), QStringLiteral("宝马")},
            {QStringLiteral("seriesName"), QStringLiteral("宝马3系")},
            {QStringLiteral("modelName"), QStringLiteral("2023款 320Li M运动套装")},
            {QStringLiteral("drivingRange"), 3.5},
            {QStringLiteral("price"), 21.8},
            {QStringLiteral("licenceTime"), QStringLiteral("2023-04")},
            {QStringLiteral("carType"), 1},
        });
    }
    const QJsonObject page{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("data"), data}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir data;
    qputenv("VELMORA_DATA_DIR", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    Paths::setDataDirectory(data.path());
    const ApplicationTeardown teardown;
    // The app's own set-up: its font, and large blocks given back to the system when freed.
    setUpApplication();
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);

    const QStringList arguments = app.arguments();
    const bool tiny = arguments.contains(QStringLiteral("--tiny"));
    int pictures = tiny ? 4 : 48;
    QSize size = tiny ? QSize(640, 480) : QSize(6000, 4500);
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QStringLiteral("--pictures"))
            pictures = arguments.at(i + 1).toInt();
        if (arguments.at(i) == QStringLiteral("--size")) {
            const QStringList sides = arguments.at(i + 1).split(QLatin1Char('x'));
            size = QSize(sides.value(0).toInt(), sides.value(1).toInt());
        }
    }
    const QByteArray picture = SamplePhotos::cameraJpeg(size);

    QThread hostThread;
    auto *host = new PictureHost(picture);
    host->moveToThread(&hostThread);
    QObject::connect(&hostThread, &QThread::finished, host, &QObject::deleteLater);
    hostThread.start();
    QMetaObject::invokeMethod(
        host, [host] { host->listen(); }, Qt::BlockingQueuedConnection);

    auto *screen = new VMCarListViewController;
    // Every row on screen at once: every picture asked for together.
    screen->resize(375, 110 * pictures + 200);
    screen->show();
    screen->loadViewIfNeeded();
    // The screen's own first request finds no server; it is over before the measuring starts.
    waitUntil([&] { return !screen->refreshHeader()->isRefreshing() && !screen->refreshHeader()->isWaiting(); });
    screen->pagedList()->showFirstPage(QJsonDocument::fromJson(carListReply(0, host->port())).object());
    settle(500);
    const double before = residentMegabytes();
    resetPeak();

    // The rows themselves, made and painted in one go (bench_car_list_rows measures that),
    // are timed apart from what the pictures cost after them.
    QElapsedTimer clock;
    clock.start();
    screen->pagedList()->showFirstPage(QJsonDocument::fromJson(carListReply(pictures, host->port())).object());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const double rowsMs = clock.nsecsElapsed() / 1e6;
    MainThreadWatch watch("pictures shown");
    watch.resume();
    const bool all = waitUntil([&] { return host->served() == pictures; }, 600000);
    // The last decodes, and what they hand back to the rows.
    waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 60000);
    settle(500);
    const double seconds = clock.elapsed() / 1000.0;
    watch.pause();
    const double peak = peakMegabytes();
    settle(1000);
    const double after = residentMegabytes();

    QTextStream out(stdout);
    out << "car list of " << pictures << " rows, each a " << size.width() << " x " << size.height() << " JPEG of "
        << QString::number(picture.size() / 1048576.0, 'f', 1) << " MB" << (all ? "" : " (not all served)") << "\n";
    out << "rows made and painted: " << QString::number(rowsMs, 'f', 1) << " ms (the pictures asked for)\n";
    out << "all served and shown in " << QString::number(seconds, 'f', 1) << " s\n";
    const auto gap = watch.longestGap();
    out << "longest main-thread stall: " << QString::number(gap.wall / 1e6, 'f', 1) << " ms ("
        << QString::number(gap.wall / 1e6 / (1000.0 / 60.0), 'f', 2) << " frames; "
        << QString::number(gap.cpu / 1e6, 'f', 1) << " ms work, " << QString::number(gap.waiting / 1e6, 'f', 1)
        << " ms waiting for a CPU)\n";
    out << "longest main-thread work: " << QString::number(watch.longestWorkMs(), 'f', 1) << " ms\n";
    out << "resident: " << QString::number(before, 'f', 0) << " MB with the list shown, peak +"
        << QString::number(peak - before, 'f', 0) << " MB, after +" << QString::number(after - before, 'f', 0)
        << " MB\n";
    qint64 onDisk = 0;
    const QFileInfoList kept = QDir(ImageDownloader::shared().cacheDirectory()).entryInfoList(QDir::Files);
    for (const QFileInfo &file : kept)
        onDisk += file.size();
    out << "disk cache: " << kept.size() << " files, " << QString::number(onDisk / 1048576.0, 'f', 1) << " MB (bound "
        << ImageDownloader::shared().diskBudget() / 1048576 << " MB)\n";
    out.flush();

    delete screen;
    ImageDownloader::shared().clearDisk();
    hostThread.quit();
    hostThread.wait();
    return all ? 0 : 1;
}
