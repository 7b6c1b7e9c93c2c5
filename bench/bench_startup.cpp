// Start to first frame: the app's home screen against a bare Qt window, each started
// as a whole process several times in the same run. Prints the medians and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Wall-clock milliseconds from starting the process to its report of the first frame.
double timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(100);
        if (process.readAllStandardOutput().contains("first frame after"))
            break;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(30000);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_DATA_DIR"), data.path());
    // Nothing answers here: the home screen's first frame must not wait for the server.
    env.insert(QStringLiteral("VELMORA_SERVER"), QStringLiteral("http://127.0.0.1:9"));

    constexpr int runs = 7;
    std::vector<double> bare;
    std::vector<double> home;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeToFirstFrame(dir + QStringLiteral("/bench_bare_window"), {}, env));
        home.push_back(timeToFirstFrame(dir + QStringLiteral("/velmora"), {QStringLiteral("--exit-after-first-frame")}, env));
    }
    const double bareMs = median(bare);
    const double homeMs = median(home);
    QTextStream(stdout) << "start to first frame, median of " << runs << " runs: bare Qt window " << bareMs
                        << " ms, home screen " << homeMs << " ms, ratio " << (bareMs > 0 ? homeMs / bareMs : 0.0)
                        << Qt::endl;
    return 0;
}
