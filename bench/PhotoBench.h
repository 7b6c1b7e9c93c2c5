#pragma once

#include "platform/base/ApplicationTeardown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class NavigationController;
class Screen;
class Window;

// What the photo benchmarks share: photo files made at run time, the stand-in server in a
// process of its own (its decoding and storing of uploads is not the app's), the kernel's
// count of resident memory, and a watch on the main thread's longest stall.
namespace PhotoBench {

struct Workload
{
    int photos = 6;
    QSize size{8000, 6000};
    // "JPEG", or "PNG" with --png: a format decoded whole, as the album lets through up to its budget.
    QByteArray format = "JPEG";
};
// Six 8000 × 6000 photos (--size=6000x4000 for another size, --png for PNG files); with
// --tiny, two small ones (the run that CI makes).
Workload workload(const QStringList &arguments);

// `count` files of `size` in `format`, with detail enough to cost what a camera's photo costs to decode.
QStringList writePhotos(const QString &directory, int count, const QSize &size, const QByteArray &format = "JPEG");

// The kernel's counts for this process, in MB: resident now, and the peak since resetPeak().
double residentMegabytes();
double peakMegabytes();
void resetPeak();

// Runs the event loop until `condition` holds, without sleeping between checks (a sleep would
// count as a stall); false after `timeoutMs`.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 60000);
// Lets what is queued run: deferred deletions, repaints.
void settle(int milliseconds = 300);

// Watches the main thread through a 1 ms timer, over the stretches between resume() and
// pause(): the longest time between two ticks (the longest the event loop did not turn),
// split into the thread's own work (CPU time), its wait for a CPU on a busy machine, and
// the rest (asleep: blocked); and the longest work between two ticks. With
// VELMORA_BENCH_STALLS set, every stall over 8 ms is listed on stderr.
class MainThreadWatch : public QObject
{
public:
    struct Reading
    {
        qint64 wall = 0;
        qint64 cpu = 0;
        qint64 waiting = 0;
    };

    explicit MainThreadWatch(const char *name);
    void resume();
    void pause();
    // The longest work between two turns of the event loop, in ms.
    double longestWorkMs() const { return m_longestWorkNs / 1e6; }
    // The longest stall, its wall time split as above.
    Reading longestGap() const { return m_longestGap; }

private:
    void tick();

    const char *m_name;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Reading m_last;
    Reading m_longestGap;
    qint64 m_longestWorkNs = 0;
};

// velmora-standin beside this executable, on a free port, pointed to by VELMORA_SERVER.
class StandinProcess
{
public:
    ~StandinProcess();
    bool start();
    // The last lines the stand-in said, and whether it has ended: what a failed run reports.
    QString console();

private:
    QProcess m_process;
    // Its console (login codes, requests) goes to a file here, not into the benchmark's memory.
    QTemporaryDir m_consoleFolder;
};

// `tap` opens the source sheet over `presenter`; then "从相册选择", and `path` chosen in the
// album as a tap would choose it. `opening` watches the sheet and the album opening,
// `picking` what follows (and goes on watching).
bool pickFromAlbum(Screen *presenter, const std::function<void()> &tap, const QString &path, MainThreadWatch &opening,
                   MainThreadWatch &picking);

// What each photo benchmark runs in: offscreen unless told otherwise, a data folder of its
// own, the Qt application set up as the app's, the photos written, the stand-in started,
// and a window with a navigation stack for the screen under test.
class Session
{
public:
    Session(int &argc, char **argv);
    ~Session();
    Q_DISABLE_COPY_MOVE(Session)

    // False (after a line saying why) when the photos or the stand-in are missing.
    bool ready() const { return m_ready; }
    const Workload &workload() const { return m_workload; }
    const QStringList &photos() const { return m_photos; }
    NavigationController *stack() const { return m_stack; }
    // Says that the uploads failed, with what the stand-in said last; returns the run's exit status.
    int uploadsFailed();

private:
    // Set before the application is made.
    struct Environment
    {
        Environment();
        QTemporaryDir data;
    };

    Environment m_environment;
    QApplication m_app;
    ApplicationTeardown m_teardown;
    Workload m_workload;
    QTemporaryDir m_album;
    QStringList m_photos;
    StandinProcess m_standin;
    bool m_ready = false;
    std::unique_ptr<Window> m_window;
    NavigationController *m_stack = nullptr;
};

// Memory taken over the empty form and the watches' longest stalls, one line each.
struct Figures
{
    double emptyForm = 0;
    double peak = 0;
    double afterUploads = 0;
    double picksAndUploadsWork = 0;
    MainThreadWatch::Reading picksAndUploadsStall;
    double albumOpeningWork = 0;
    MainThreadWatch::Reading albumOpeningStall;
};
// Called once the form is shown and settled: the peak counts from here.
Figures startFigures();
// Called once every upload is done: the peak so far, then memory once things settled.
void finishFigures(Figures &figures, const MainThreadWatch &opening, const MainThreadWatch &picking);
void report(const QString &what, int photos, const Workload &workload, const Figures &figures);

} // namespace PhotoBench
