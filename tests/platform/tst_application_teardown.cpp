#include "platform/base/ApplicationTeardown.h"
#include "platform/widgets/ImageDownloader.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The threads of this process by name, as the system lists them.
QStringList threadNames()
{
    QStringList names;
    const QDir tasks(u"/proc/self/task"_s);
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + u"/comm"_s));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return names;
}

bool networkThreadRuns()
{
    // The system keeps only the first 15 bytes of "QNetworkAccessManager thread".
    return threadNames().contains(u"QNetworkAccessM"_s);
}

} // namespace

// The app-wide objects that hold network connections end while the application is whole.
class ApplicationTeardownTest : public QObject
{
    Q_OBJECT

private slots:
    void theDownloadersNetworkEndsBeforeTheApplication()
    {
        if (!QFile::exists(u"/proc/self/task"_s))
            QSKIP("needs the system's list of threads");
        StandinFixture standin;
        const QUrl url(standin.baseUrl() + u"/images/car-1-1-s.png"_s);
        QPointer<ImageDownloader> downloader = &ImageDownloader::shared();
        QObject context;
        bool answered = false;
        downloader->downloadImage(url, &context, {}, [&](const QImage &image, const QString &error) {
            QVERIFY2(!image.isNull(), qPrintable(error));
            answered = true;
        });
        QTRY_VERIFY(answered);
        // The connection to the server is kept alive on the network's own thread.
        QVERIFY(networkThreadRuns());

        bool applicationWhole = false;
        connect(downloader, &QObject::destroyed, this,
                [&] { applicationWhole = QCoreApplication::instance() != nullptr; });
        {
            const ApplicationTeardown teardown;
        }
        QVERIFY(downloader.isNull());
        QVERIFY(applicationWhole);
        // Its thread has finished; the system may take a moment to let it go.
        QTRY_VERIFY(!networkThreadRuns());
        // Asked again, it is there again.
        QVERIFY(ImageDownloader::shared().thread() == QThread::currentThread());
    }
};

VELMORA_TEST_MAIN(ApplicationTeardownTest)
#include "tst_application_teardown.moc"
