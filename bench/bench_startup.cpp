// Start to the end of the first frame: the app's home screen against two floors, a bare
// Qt window and a bare window showing one line of Chinese in the app's font. Each is
// started as a whole process several times in the same run, in turn; prints the medians
// and the home screen's ratio to each floor, each beside the main thread's CPU time by its
// first frame as the process reports it (a figure a busy machine does not inflate). Then the
// shared libraries the app loads by its first frame and the Chinese floor does not, each with
// what loading it costs. Last, the app's start until the idle work it queues is done, with the
// album folder empty and with N pictures in it: the longest the event loop did not turn after
// the first frame (a tap waits as long), the main thread's CPU time, resident memory, threads.
//
//     bench_startup [--runs N] [--pictures N]     (21 runs of each, 20000 pictures by default)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

struct FirstFrame
{
    // Wall-clock milliseconds from starting the process to its report of the first frame.
    double ms = 0;
    // The CPU time its main thread had run by then, as it reports it: a busy machine makes a
    // process wait for a core, which the wall time counts and this does not.
    double cpuMs = 0;
};

// The time to the first frame; 0 when the process never reports one.
FirstFrame timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (!output.contains("first frame after")
           && (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0)) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    const double ms = output.contains("first frame after") ? double(clock.nsecsElapsed()) / 1e6 : 0.0;
    process.waitForFinished(30000);
    output += process.readAllStandardOutput();
    static const QRegularExpression cpu(QStringLiteral("main thread CPU (\\d+) us"));
    const QRegularExpressionMatch match = cpu.match(QString::fromLocal8Bit(output));
    return {ms, match.hasMatch() ? match.captured(1).toDouble() / 1000.0 : 0.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The shared libraries a process loads until it ends, by path, in the order the dynamic
// loader ran their initialisers (what a library needs comes before it).
QStringList loadedLibraries(const QString &program, const QStringList &arguments, QProcessEnvironment env)
{
    QTemporaryDir log;
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), log.filePath(QStringLiteral("ld")));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(60000);
    static const QRegularExpression initialised(QStringLiteral("calling init: (\\S+)"));
    QStringList libraries;
    for (const QString &name : QDir(log.path()).entryList(QDir::Files)) {
        QFile file(log.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QRegularExpressionMatch match = initialised.match(QString::fromLocal8Bit(line));
            if (match.hasMatch() && !libraries.contains(match.captured(1)))
                libraries.append(match.captured(1));
        }
    }
    return libraries;
}

// Microseconds that loading each of `libraries` in turn takes in a fresh floor process,
// keyed by library, as `bench_bare_window --load` reports them; empty when it fails.
QHash<QString, double> loadTimes(const QString &bareWindow, const QStringList &libraries,
                                 const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(bareWindow, QStringList{QStringLiteral("--load")} + libraries);
    process.waitForFinished(60000);
    static const QRegularExpression line(QStringLiteral("^loaded (\\S+) in (\\d+) us$"));
    QHash<QString, double> times;
    for (const QString &text : QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            times.insert(match.captured(1), match.captured(2).toDouble() / 1000.0);
    }
    return process.exitCode() == 0 ? times : QHash<QString, double>();
}

// The libraries the home screen loads beyond the Chinese floor, each loaded alone in a
// fresh floor process (with what it needs beyond the floor) and all of them in their
// order in one, medians of `runs` processes; false when a library cannot be measured.
bool reportExtraLibraries(const QString &dir, const QProcessEnvironment &env, int runs)
{
    const QString bareWindow = dir + QStringLiteral("/bench_bare_window");
    const QStringList floor = loadedLibraries(bareWindow, {QStringLiteral("--chinese")}, env);
    QStringList extra;
    for (const QString &library :
         loadedLibraries(dir + QStringLiteral("/velmora"), {QStringLiteral("--exit-after-first-frame")}, env)) {
        if (!floor.contains(library))
            extra.append(library);
    }
    QTextStream out(stdout);
    out << extra.size() << " shared libraries loaded by the home screen's first frame beyond the Chinese floor's "
        << floor.size() << "; ms to load, median of " << runs << " fresh processes:" << Qt::endl;
    std::vector<double> together;
    QHash<QString, std::vector<double>> alone;
    for (int i = 0; i < runs; ++i) {
        const QHash<QString, double> all = loadTimes(bareWindow, extra, env);
        if (all.size() != extra.size())
            return false;
        double sum = 0;
        for (const double ms : all)
            sum += ms;
        together.push_back(sum);
        for (const QString &library : extra) {
            const QHash<QString, double> one = loadTimes(bareWindow, {library}, env);
            if (!one.contains(library))
                return false;
            alone[library].push_back(one.value(library));
        }
    }
    for (const QString &library : extra)
        out << "  " << library << "  " << median(alone.value(library)) << " ms alone" << Qt::endl;
    out << "all of them, in their order, in one process: " << median(together) << " ms" << Qt::endl;
    return true;
}

struct IdleWorkDone
{
    double ms = 0;
    double longestTurnMs = 0;
    double cpuMs = 0;
    double residentMb = 0;
    double threads = 0;
};

// The app started until its idle work is done, as it reports it; all 0 when it never reports.
IdleWorkDone untilIdleWorkDone(const QString &velmora, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(velmora, {QStringLiteral("--exit-after-idle-work")});
    process.waitForFinished(60000);
    static const QRegularExpression done(
        QStringLiteral("idle work done after (\\d+) us; longest event loop turn (\\d+) us; main thread CPU (\\d+) "
                       "us; resident (\\d+) kB; threads (\\d+)"));
    const QRegularExpressionMatch match = done.match(QString::fromLocal8Bit(process.readAllStandardOutput()));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble() / 1000.0, match.captured(2).toDouble() / 1000.0,
            match.captured(3).toDouble() / 1000.0, match.captured(4).toDouble() / 1024.0, match.captured(5).toDouble()};
}

// The start until the idle work is done with an empty album and with `pictures` in it, medians
// of `runs` each, in turn; false when a run never reports.
bool reportIdleWork(const QString &velmora, QProcessEnvironment env, int runs, int pictures)
{
    QTemporaryDir empty;
    QTemporaryDir full;
    const QDir album(full.filePath(QStringLiteral("Pictures")));
    if (!QDir().mkpath(album.path()))
        return false;
    for (int i = 0; i < pictures; ++i) {
        QFile picture(album.filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
        if (!picture.open(QIODevice::WriteOnly))
            return false;
    }
    std::vector<double> figures[2][5];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            env.insert(QStringLiteral("VELMORA_DATA_DIR"), k == 0 ? empty.path() : full.path());
            const IdleWorkDone run = untilIdleWorkDone(velmora, env);
            if (run.ms <= 0)
                return false;
            const double values[] = {run.ms, run.longestTurnMs, run.cpuMs, run.residentMb, run.threads};
            for (int f = 0; f < 5; ++f)
                figures[k][f].push_back(values[f]);
        }
    }
    QTextStream out(stdout);
    out << "start until the idle work is done, median of " << runs
        << ": ms; longest event loop turn after the first frame, ms; main thread CPU ms; resident MB; threads"
        << Qt::endl;
    for (int k = 0; k < 2; ++k) {
        out << (k == 0 ? QStringLiteral("  album folder empty:")
                       : QStringLiteral("  album folder of %1 pictures:").arg(pictures));
        for (const auto &values : figures[k])
            out << ' ' << median(values);
        out << Qt::endl;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    // Many runs in turn, so that a busy moment of the machine falls on all three alike.
    const int runs = runsAt > 0 ? qMax(1, arguments.value(runsAt + 1).toInt()) : 21;
    const qsizetype picturesAt = arguments.indexOf(QStringLiteral("--pictures"));
    const int pictures = picturesAt > 0 ? qMax(1, arguments.value(picturesAt + 1).toInt()) : 20000;
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_DATA_DIR"), data.path());
    // Nothing answers here: the home screen's first frame must not wait for the server.
    env.insert(QStringLiteral("VELMORA_SERVER"), QStringLiteral("http://127.0.0.1:9"));

    const QString bareWindow = dir + QStringLiteral("/bench_bare_window");
    std::vector<double> bare;
    std::vector<double> chinese;
    std::vector<double> home;
    std::vector<double> cpu[3];
    for (int i = 0; i < runs; ++i) {
        const FirstFrame frames[] = {
            timeToFirstFrame(bareWindow, {}, env), timeToFirstFrame(bareWindow, {QStringLiteral("--chinese")}, env),
            timeToFirstFrame(dir + QStringLiteral("/velmora"), {QStringLiteral("--exit-after-first-frame")}, env)};
        bare.push_back(frames[0].ms);
        chinese.push_back(frames[1].ms);
        home.push_back(frames[2].ms);
        for (int k = 0; k < 3; ++k)
            cpu[k].push_back(frames[k].cpuMs);
    }
    const double cpuMs[] = {median(cpu[0]), median(cpu[1]), median(cpu[2])};
    const double bareMs = median(bare);
    const double chineseMs = median(chinese);
    const double homeMs = median(home);
    if (bareMs <= 0 || chineseMs <= 0 || homeMs <= 0) {
        QTextStream(stderr) << "a process ended before its first frame" << Qt::endl;
        return 1;
    }
    const double fastest[] = {*std::min_element(bare.cbegin(), bare.cend()),
                              *std::min_element(chinese.cbegin(), chinese.cend()),
                              *std::min_element(home.cbegin(), home.cend())};
    QTextStream(stdout) << "start to the end of the first frame, " << runs
                        << " runs each, median (fastest); the main thread's CPU time by then, median:" << Qt::endl
                        << "  bare Qt window                  " << bareMs << " ms (" << fastest[0] << "); CPU "
                        << cpuMs[0] << " ms" << Qt::endl
                        << "  bare window, one Chinese line   " << chineseMs << " ms (" << fastest[1] << "); CPU "
                        << cpuMs[1] << " ms" << Qt::endl
                        << "  home screen                     " << homeMs << " ms (" << fastest[2] << "); CPU "
                        << cpuMs[2] << " ms" << Qt::endl
                        << "home screen / bare window: " << homeMs / bareMs << " (" << fastest[2] / fastest[0]
                        << "); CPU " << cpuMs[2] / cpuMs[0] << Qt::endl
                        << "home screen / bare window with one Chinese line: " << homeMs / chineseMs << " ("
                        << fastest[2] / fastest[1] << "); CPU " << cpuMs[2] / cpuMs[1] << Qt::endl;
    QTextStream(stdout) << "platform plugin: " << env.value(QStringLiteral("QT_QPA_PLATFORM")) << Qt::endl;
    if (!reportExtraLibraries(dir, env, runs)) {
        QTextStream(stderr) << "a library could not be loaded on its own" << Qt::endl;
        return 1;
    }
    if (!reportIdleWork(dir + QStringLiteral("/velmora"), env, runs, pictures)) {
        QTextStream(stderr) << "the app never reported its idle work done" << Qt::endl;
        return 1;
    }
    return 0;
}
