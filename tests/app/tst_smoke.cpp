#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QProcess>

// Starts the real executable offscreen: it must show its window with the themed bar and quit cleanly.
class SmokeTest : public QObject
{
    Q_OBJECT

private slots:
    void startsShowsHomeAndQuits()
    {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMORA_DATA_DIR"), TestSupport::dataDirectory());
        // Nothing listens here: the home screen must cope with a refused connection.
        env.insert(QStringLiteral("VELMORA_SERVER"), QStringLiteral("http://127.0.0.1:9"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(VELMORA_EXECUTABLE), {QStringLiteral("--exit-after-first-frame")});
        QVERIFY(app.waitForFinished(60000));
        const QString out = QString::fromUtf8(app.readAllStandardOutput());
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0,
                 qPrintable(QString::fromUtf8(app.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("window 375x667")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("navigation bar #7bcccd")), qPrintable(out));
    }
};

VELMORA_TEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
