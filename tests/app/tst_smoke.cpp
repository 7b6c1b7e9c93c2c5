#include "tests/support/FolderReads.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QProcess>

namespace {

// The real executable offscreen, against a server that is not there.
QString run(const QStringList &arguments, const QString &home = {})
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_DATA_DIR"), TestSupport::dataDirectory());
    if (!home.isEmpty())
        env.insert(QStringLiteral("HOME"), home);
    // Nothing listens here: the home screen must cope with a refused connection.
    env.insert(QStringLiteral("VELMORA_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
    if (!app.waitForFinished(60000))
        return QStringLiteral("no exit");
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    if (app.exitStatus() != QProcess::NormalExit || app.exitCode() != 0)
        return out + QString::fromUtf8(app.readAllStandardError());
    return out;
}

} // namespace

// Starts the real executable offscreen: it must show its window with the themed bar and quit cleanly.
class SmokeTest : public QObject
{
    Q_OBJECT

private slots:
    void startsShowsHomeAndQuits()
    {
        const QString out = run({QStringLiteral("--exit-after-first-frame")});
        QVERIFY2(out.contains(QStringLiteral("window 375x667")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("navigation bar #7bcccd")), qPrintable(out));
    }

    // A start, and the work it leaves until it is idle, reads nothing of the user's pictures:
    // neither the app's album nor the home folder's pictures, each of many files.
    void startsWithoutReadingThePictures()
    {
        const QString album = TestSupport::dataDirectory() + QStringLiteral("/Pictures");
        const QString home = TestSupport::dataDirectory() + QStringLiteral("/home");
        QVERIFY(FolderReads::makeAlbum(album, 3000));
        QVERIFY(FolderReads::makeAlbum(home + QStringLiteral("/Pictures"), 3000));
        FolderReads albumReads(album);
        FolderReads homeReads(home + QStringLiteral("/Pictures"));
        QVERIFY(albumReads.isWatching() && homeReads.isWatching());
        const QString out = run({QStringLiteral("--exit-after-idle-work")}, home);
        QVERIFY2(out.contains(QStringLiteral("idle work done")), qPrintable(out));
        QCOMPARE(albumReads.count(), 0);
        QCOMPARE(homeReads.count(), 0);
    }
};

VELMORA_TEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
