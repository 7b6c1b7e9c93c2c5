// Start to the end of the first frame: the app's home screen against two floors, a bare
// Qt window and a bare window showing one line of Chinese in the app's font. Each is
// started as a whole process several times in the same run, in turn; prints the medians
// and the home screen's ratio to each floor.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Wall-clock milliseconds from starting the process to its report of the first frame;
// 0 when it never reports one.
double timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (!output.contains("first frame after") && (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0)) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    const double ms = output.contains("first frame after") ? double(clock.nsecsElapsed()) / 1e6 : 0.0;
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

    // Many runs in turn, so that a busy moment of the machine falls on all three alike.
    constexpr int runs = 21;
    const QString bareWindow = dir + QStringLiteral("/bench_bare_window");
    std::vector<double> bare;
    std::vector<double> chinese;
    std::vector<double> home;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeToFirstFrame(bareWindow, {}, env));
        chinese.push_back(timeToFirstFrame(bareWindow, {QStringLiteral("--chinese")}, env));
        home.push_back(timeToFirstFrame(dir + QStringLiteral("/velmora"), {QStringLiteral("--exit-after-first-frame")}, env));
    }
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
    QTextStream(stdout) << "start to the end of the first frame, " << runs << " runs each, median (fastest):" << Qt::endl
                        << "  bare Qt window                  " << bareMs << " ms (" << fastest[0] << ")" << Qt::endl
                        << "  bare window, one Chinese line   " << chineseMs << " ms (" << fastest[1] << ")" << Qt::endl
                        << "  home screen                     " << homeMs << " ms (" << fastest[2] << ")" << Qt::endl
                        << "home screen / bare window: " << homeMs / bareMs << " (" << fastest[2] / fastest[0] << ")"
                        << Qt::endl
                        << "home screen / bare window with one Chinese line: " << homeMs / chineseMs << " ("
                        << fastest[2] / fastest[1] << ")" << Qt::endl;
    return 0;
}
