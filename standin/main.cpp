#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/TerminationSignals.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <malloc.h>

#include <utility>

int main(int argc, char *argv[])
{
    // Uploads arrive many at once, each body a few megabytes copied into fresh buffers: kept on
    // the heap once freed, rather than handed back to the system and faulted in again page by
    // page for the next upload, they cost the threads that read requests about half as long.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // A server without a screen: Gui only draws the demo images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-standin"));
    // Ended by SIGTERM or Ctrl-C, it stops cleanly (see below) rather than where it stands.
    TerminationSignals termination;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in business server for Velmora, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 takes a free one."), QStringLiteral("N"),
                                        QStringLiteral("8080"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder with the demo data."), QStringLiteral("DIR"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("standin-data")));
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"),
        QStringLiteral("Services settings (INI) naming the payment keys: Alipay's public key and the WeChat Pay API "
                       "key, with which the business checks payment notices, and Alipay's private key and the "
                       "merchant's public key, with which the payment services sign notices and check order "
                       "strings. Default: $VELMORA_SETTINGS."),
        QStringLiteral("FILE"), qEnvironmentVariable("VELMORA_SETTINGS"));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral(
            "SQLite file keeping what users do (members, orders, payments, favourites, coins, published "
            "cars), with their uploads in FILE.files beside it, so that a restart loses nothing. The file is "
            "held by one stand-in at a time and made readable by its owner alone; a file that is not one "
            "of its state files, is damaged, of a newer version or not writable is refused. Without it, "
            "all of that lives in memory and goes with the process."),
        QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(stateOption);
    parser.addOption(dataOption);
    parser.addOption(settingsOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        parser.showHelp(1);
    const QString data = parser.value(dataOption);
    if (!QDir(data).exists()) {
        qCritical("velmora-standin: no data folder at %s", qPrintable(data));
        return 1;
    }

    const QString stateFile = parser.value(stateOption);
    StandinServer server(data, stateFile);
    if (!server.isStateOpen()) {
        qCritical("velmora-standin: %s", qPrintable(server.stateProblem()));
        return 1;
    }
    // A notice that cannot be checked proves nothing: without its key, a service's notices are all refused.
    QStringList problems;
    const QString settings = parser.value(settingsOption);
    if (settings.isEmpty())
        problems.append(QStringLiteral("no settings file (--settings)"));
    else
        server.setPaymentNoticeKeys(PaymentNoticeKeys::fromSettingsFile(settings, &problems));
    for (const QString &problem : std::as_const(problems))
        qWarning("velmora-standin: %s: payment notices it would check are refused", qPrintable(problem));
    // The payment services' own keys: without one, that service takes no payment.
    QStringList serviceProblems;
    if (!settings.isEmpty())
        server.state().payServices().setKeys(ServiceKeys::fromSettingsFile(settings, &serviceProblems));
    for (const QString &problem : std::as_const(serviceProblems))
        qWarning("velmora-standin: %s: the payment services refuse the payments it would serve", qPrintable(problem));
    if (server.start(quint16(port)) == 0) {
        qCritical("velmora-standin: cannot listen on 127.0.0.1:%u", port);
        return 1;
    }
    // A clean stop answers what is under way and leaves what was kept in the state file itself,
    // its lock removed; a second signal meanwhile ends the wait.
    bool stopping = false;
    QObject::connect(&termination, &TerminationSignals::received, &app, [&server, &stopping](int) {
        if (std::exchange(stopping, true)) {
            QCoreApplication::quit();
            return;
        }
        server.say(QStringLiteral("velmora-standin: stopping"));
        server.stop();
    });
    QObject::connect(&server, &StandinServer::stopped, &app, &QCoreApplication::quit);
    server.say(QStringLiteral("velmora-standin: listening on %1, data in %2, state %3")
                   .arg(server.baseUrl(), data, stateFile.isEmpty() ? QStringLiteral("in memory") : stateFile));
    const int status = app.exec();
    if (stopping)
        server.say(QStringLiteral("velmora-standin: stopped"));
    return status;
}
