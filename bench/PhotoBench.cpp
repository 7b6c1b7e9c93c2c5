/*
 * Measures the app while it picks and uploads photos: it writes the photo files, starts
 * velmora-standin in its own process and waits for it to listen, and reads resident memory from
 * /proc. MainThreadWatch times the main thread's stalls over the stretches that pickFromAlbum()
 * switches between its two watches. Session sets the environment before its QApplication exists,
 * then writes the photos, starts the server and shows a window with a navigation stack.
 * startFigures() takes the baseline and resets the kernel's peak, finishFigures() reads the peak
 * and the settled memory against that baseline, and report() prints one line per figure.
 */
#include "bench/PhotoBench.h"

#include "platform/base/Paths.h"
#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTextStream>

#include <cstdio>
#include <ctime>

namespace PhotoBench {

namespace {

// Reads a "Key: value kB" line of /proc/self/status: for "VmRSS:   12345 kB" the part after the
// key trims to "12345 kB" and its first word gives 12345. A missing file or key gives 0.
qint64 statusKilobytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// CPU time this thread has run.
qint64 threadCpuNs()
{
    // Seconds and nanoseconds are folded into one nanosecond count.
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Time this thread has waited for a CPU while it could run (the kernel's schedstat): on a
// loaded machine, much of a stall is that.
qint64 runQueueNs()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly))
        return 0;
    // The second field of schedstat is the time spent waiting on a run queue; an unreadable file
    // gives 0.
    return schedstat.readAll().split(' ').value(1).toLongLong();
}

} // namespace

Workload workload(const QStringList &arguments)
{
    Workload work;
    // --png is applied before --tiny, so it holds for the tiny run as well.
    if (arguments.contains(QStringLiteral("--png")))
        work.format = "PNG";
    // --tiny returns at once, so any --size argument is ignored with it.
    if (arguments.contains(QStringLiteral("--tiny"))) {
        work.photos = 2;
        work.size = QSize(640, 480);
        return work;
    }
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QStringLiteral("--size=")))
            continue;
        // mid(7) skips "--size=": "--size=6000x4000" gives sides 6000 and 4000. A missing or zero
        // side makes the size empty and keeps the previous one, and the last valid --size wins.
        const QStringList sides = argument.mid(7).split(QLatin1Char('x'));
        const QSize size(sides.value(0).toInt(), sides.value(1).toInt());
        if (!size.isEmpty())
            work.size = size;
    }
    return work;
}

QStringList writePhotos(const QString &directory, int count, const QSize &size, const QByteArray &format)
{
    const QString suffix = format == "PNG" ? QStringLiteral("png") : QStringLiteral("jpg");
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (x + y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    const QString first = QDir(directory).filePath(QStringLiteral("photo1.") + suffix);
    // Only the first file is encoded, at quality 90; the others are byte copies of it, so writing
    // costs one encode whatever the count.
    if (!image.save(first, format.constData(), 90))
        return {};
    QStringList paths{first};
    for (int i = 2; i <= count; ++i) {
        const QString path = QDir(directory).filePath(QStringLiteral("photo%1.%2").arg(i).arg(suffix));
        // Any failed save or copy returns an empty list, which Session detects by comparing the
        // count.
        if (!QFile::copy(first, path))
            return {};
        paths.append(path);
    }
    return paths;
}

double residentMegabytes()
{
    return statusKilobytes("VmRSS:") / 1024.0;
}

double peakMegabytes()
{
    return statusKilobytes("VmHWM:") / 1024.0;
}

void resetPeak()
{
    // Linux: writing 5 sets the peak resident set back to the current one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    // A PreciseTimer firing every 1 ms keeps the loop turning without sleeping; the loop quits as
    // soon as the condition holds or the time is past.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    // A condition that already holds returns without entering the loop.
    if (!condition())
        loop.exec();
    // The result is the condition read once more, so a timeout gives false unless the condition
    // came true at the very end.
    return condition();
}

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    waitUntil([&] { return clock.elapsed() >= milliseconds; });
    // Deferred deletions are flushed explicitly after the wait, as a nested loop does not run
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MainThreadWatch::MainThreadWatch(const char *name)
    : m_name(name)
{
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &MainThreadWatch::tick);
}

void MainThreadWatch::resume()
{
    // The baseline is taken anew, so time spent paused is never counted as a gap.
    m_last = {m_clock.nsecsElapsed(), threadCpuNs(), runQueueNs()};
    m_timer.start();
}

void MainThreadWatch::pause()
{
    // A last tick counts the stretch from the previous tick up to the pause.
    tick();
    m_timer.stop();
}

void MainThreadWatch::tick()
{
    const Reading now{m_clock.nsecsElapsed(), threadCpuNs(), runQueueNs()};
    const Reading gap{now.wall - m_last.wall, now.cpu - m_last.cpu, now.waiting - m_last.waiting};
    // 8000000 ns is 8 ms.
    if (gap.wall > 8000000 && qEnvironmentVariableIsSet("VELMORA_BENCH_STALLS"))
        std::fprintf(stderr, "%s: stall of %.1f ms, %.1f ms work, %.1f ms waiting for a CPU\n", m_name, gap.wall / 1e6,
                     gap.cpu / 1e6, gap.waiting / 1e6);
    // The longest gap is chosen by wall time, while the longest work is kept on its own, so the
    // two can come from different gaps.
    if (gap.wall > m_longestGap.wall)
        m_longestGap = gap;
    m_longestWorkNs = qMax(m_longestWorkNs, gap.cpu);
    m_last = now;
}

StandinProcess::~StandinProcess()
{
    // Killed instead of asked to stop, with at most 5 s for it to end.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool StandinProcess::start()
{
    QTcpServer probe;
    // Listening on any port of the loopback gets a free port from the system; the probe is closed
    // so the server can take that port.
    if (!m_consoleFolder.isValid() || !probe.listen(QHostAddress::LocalHost))
        return false;
    const quint16 port = probe.serverPort();
    probe.close();
    m_process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-standin")));
    m_process.setArguments({QStringLiteral("--port"), QString::number(port)});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_consoleFolder.filePath(QStringLiteral("console.log")));
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    // Either the console says "listening" or the process ends within 15 s; an ended process counts
    // as not started even if it printed the word.
    const bool listening =
        waitUntil(
            [&] {
                return console().contains(QStringLiteral("listening")) || m_process.state() == QProcess::NotRunning;
            },
            15000)
        && m_process.state() != QProcess::NotRunning;
    if (!listening)
        return false;
    // The variable is set only after the server listens, so a failed start leaves it untouched.
    qputenv("VELMORA_SERVER", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    return true;
}

QString StandinProcess::console()
{
    // Only its last lines: enough to say why uploads failed.
    constexpr qint64 kept = 4096;
    QFile file(m_consoleFolder.filePath(QStringLiteral("console.log")));
    QString said;
    if (file.open(QIODevice::ReadOnly)) {
        // Reads the last 4 KiB of the log, or all of it when shorter.
        file.seek(qMax<qint64>(0, file.size() - kept));
        said = QString::fromUtf8(file.readAll());
    }
    if (m_process.state() == QProcess::NotRunning)
        said += QStringLiteral("\n(velmora-standin has ended, exit code %1)").arg(m_process.exitCode());
    return said;
}

bool pickFromAlbum(Screen *presenter, const std::function<void()> &tap, const QString &path, MainThreadWatch &opening,
                   MainThreadWatch &picking)
{
    // The watches are switched before the tap, so the time from tap to album counts in `opening`
    // and not in `picking`.
    picking.pause();
    opening.resume();
    tap();
    auto *sheet = qobject_cast<AlertController *>(presenter->presentedViewController());
    if (!sheet || !sheet->tapButton(QStringLiteral("从相册选择")))
        return false;
    ImagePickerController *picker = nullptr;
    const bool shown = waitUntil([&] {
        picker = qobject_cast<ImagePickerController *>(presenter->presentedViewController());
        return picker && picker->fileDialog() && picker->fileDialog()->isVisible();
    });
    // 100 ms more lets the album's first paints land in `opening` before the switch back.
    settle(100);
    opening.pause();
    picking.resume();
    // Success needs the album shown, the file accepted and nothing left presented over
    // `presenter`.
    return shown && picker->pickFile(path) && waitUntil([&] { return !presenter->presentedViewController(); });
}

Session::Environment::Environment()
{
    // A platform set by the caller is kept; otherwise the run is offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELMORA_DATA_DIR", data.path().toUtf8());
    // What the screens keep (user defaults, the picture cache) goes there, never into the user's home.
    Paths::setDataDirectory(data.path());
}

Session::Session(int &argc, char **argv)
    : m_app(argc, argv)
    , m_workload(PhotoBench::workload(QApplication::arguments()))
{
    // m_environment is declared before m_app, so its constructor has set the variables before
    // QApplication reads them.
    setUpApplication();
    QTextStream out(stdout);
    m_photos = writePhotos(m_album.path(), m_workload.photos, m_workload.size, m_workload.format);
    if (m_photos.size() != m_workload.photos) {
        out << "the photos could not be written" << Qt::endl;
        // On a failure the window is never made, ready() stays false and stack() stays null.
        return;
    }
    if (!m_standin.start()) {
        out << "velmora-standin did not start" << Qt::endl;
        return;
    }
    m_window = std::make_unique<Window>();
    // The stack's root is a plain Screen, over which each benchmark pushes the screen it tests.
    m_stack = new NavigationController(new Screen);
    m_window->setRootViewController(m_stack);
    m_window->makeKeyAndVisible();
    m_ready = true;
}

int Session::uploadsFailed()
{
    QTextStream(stdout) << "the uploads did not all succeed; velmora-standin said last:\n"
                        << m_standin.console() << Qt::endl;
    return 1;
}

// The window and its screens go while the application is still whole.
Session::~Session() = default;

Figures startFigures()
{
    // Half a second of settling first, so work still queued after the form appeared is not charged
    // to the picks.
    settle(500);
    Figures figures;
    figures.emptyForm = residentMegabytes();
    // The peak is reset after the baseline is read, so it counts from this point.
    resetPeak();
    return figures;
}

void finishFigures(Figures &figures, const MainThreadWatch &opening, const MainThreadWatch &picking)
{
    // The peak is read before settling, so that the settle's own work stays out of it.
    figures.peak = peakMegabytes() - figures.emptyForm;
    figures.picksAndUploadsWork = picking.longestWorkMs();
    figures.picksAndUploadsStall = picking.longestGap();
    figures.albumOpeningWork = opening.longestWorkMs();
    figures.albumOpeningStall = opening.longestGap();
    settle(1000);
    // Read after a second of settling, so deferred deletions and finished uploads have been
    // released.
    figures.afterUploads = residentMegabytes() - figures.emptyForm;
}

void report(const QString &what, int photos, const Workload &workload, const Figures &figures)
{
    const QSize size = workload.size;
    QTextStream out(stdout);
    const auto line = [&out](const QString &name, double value, const QString &unit, const QString &note) {
        // Names are padded to 62 columns and values printed with one decimal in 8: 12.345 prints
        // as "    12.3".
        out << "  " << name.leftJustified(62) << QString::number(value, 'f', 1).rightJustified(8) << ' ' << unit
            << (note.isEmpty() ? QString() : QStringLiteral("   (%1)").arg(note)) << Qt::endl;
    };
    const auto stall = [](const MainThreadWatch::Reading &gap) {
        return QStringLiteral("of it %1 ms work, %2 ms waiting for a CPU")
            .arg(QString::number(gap.cpu / 1e6, 'f', 1), QString::number(gap.waiting / 1e6, 'f', 1));
    };
    out << what << ", " << photos << ' ' << workload.format << " files of " << size.width() << " x " << size.height()
        << ':' << Qt::endl;
    line(QStringLiteral("resident memory of the empty form"), figures.emptyForm, QStringLiteral("MB"), {});
    line(QStringLiteral("peak over the empty form, picking and uploading"), figures.peak, QStringLiteral("MB"),
         QStringLiteral("goal <= 250 MB"));
    line(QStringLiteral("over the empty form once the uploads are done"), figures.afterUploads, QStringLiteral("MB"),
         QStringLiteral("goal <= 40 MB"));
    line(QStringLiteral("photo chosen to uploads done: longest main-thread work"), figures.picksAndUploadsWork,
         QStringLiteral("ms"), QStringLiteral("goal <= 16.7 ms"));
    line(QStringLiteral("photo chosen to uploads done: longest stall"), figures.picksAndUploadsStall.wall / 1e6,
         QStringLiteral("ms"), stall(figures.picksAndUploadsStall));
    line(QStringLiteral("tap to album shown: longest main-thread work"), figures.albumOpeningWork, QStringLiteral("ms"),
         {});
    line(QStringLiteral("tap to album shown: longest stall"), figures.albumOpeningStall.wall / 1e6,
         QStringLiteral("ms"), stall(figures.albumOpeningStall));
}

} // namespace PhotoBench
