#include "standin/StandinServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // A server without a screen: Gui only draws the demo images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in business server for Velmora, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder with the demo data."),
                                        QStringLiteral("DIR"),
                                        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("standin-data")));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535)
        parser.showHelp(1);
    const QString data = parser.value(dataOption);
    if (!QDir(data).exists()) {
        qCritical("velmora-standin: no data folder at %s", qPrintable(data));
        return 1;
    }

    StandinServer server(data);
    if (server.start(quint16(port)) == 0) {
        qCritical("velmora-standin: cannot listen on 127.0.0.1:%u", port);
        return 1;
    }
    server.say(QStringLiteral("velmora-standin: listening on %1, data in %2").arg(server.baseUrl(), data));
    return app.exec();
}
