#include "platform/base/ImageDiskCache.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// A name as the downloader gives them: 40 hex digits.
QString nameOf(char letter)
{
    return QString(40, QLatin1Char(letter));
}

QStringList filesIn(const QString &directory)
{
    QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

qint64 bytesIn(const QString &directory)
{
    qint64 total = 0;
    for (const QFileInfo &file : QDir(directory).entryInfoList(QDir::Files | QDir::Hidden))
        total += file.size();
    return total;
}

// A file as an earlier run left it, last used `age` ago.
void leftByEarlierRun(const QString &directory, const QString &name, qint64 bytes, qint64 ageSeconds)
{
    QDir().mkpath(directory);
    QFile file(QDir(directory).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

} // namespace

// The pictures kept on disk stay within their budget, the least recently used going first,
// in this run and across runs.
class ImageDiskCacheTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString directory() const { return m_folder->filePath(u"ImageCache"_s); }

private slots:
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void theLeastRecentlyUsedGoFirst()
    {
        ImageDiskCache cache(directory(), 300);
        for (const char letter : {'a', 'b', 'c'})
            cache.write(nameOf(letter), QByteArray(100, letter));
        QCOMPARE(cache.read(nameOf('a')), QByteArray(100, 'a'));
        cache.write(nameOf('d'), QByteArray(100, 'd'));
        QCOMPARE(filesIn(directory()), QStringList({nameOf('a'), nameOf('c'), nameOf('d')}));
        QVERIFY(cache.read(nameOf('b')).isEmpty());
        QCOMPARE(cache.bytesInUse(), 300);

        // Rewriting a picture counts its new size once; one larger than the budget is not kept.
        cache.write(nameOf('c'), QByteArray(50, 'c'));
        QCOMPARE(cache.bytesInUse(), 250);
        cache.write(nameOf('e'), QByteArray(301, 'e'));
        QVERIFY(cache.read(nameOf('e')).isEmpty());
        QCOMPARE(bytesIn(directory()), 250);

        // A lower budget is kept from the next write: a, then d, the oldest, go.
        cache.setBudget(150);
        cache.write(nameOf('f'), QByteArray(100, 'f'));
        QCOMPARE(filesIn(directory()), QStringList({nameOf('c'), nameOf('f')}));
        QCOMPARE(cache.bytesInUse(), bytesIn(directory()));

        cache.clear();
        QCOMPARE(cache.bytesInUse(), 0);
        cache.write(nameOf('a'), QByteArray(10, 'a'));
        QCOMPARE(cache.read(nameOf('a')), QByteArray(10, 'a'));
    }

    // The folder is listed once, in the order its files were last used; what a run reads is
    // recent to the next; a write the app's end cut short is cleared away, nothing else.
    void theOrderOfUseCarriesOverRuns()
    {
        leftByEarlierRun(directory(), nameOf('a'), 100, 3 * 3600);
        leftByEarlierRun(directory(), nameOf('b'), 100, 2 * 3600);
        leftByEarlierRun(directory(), nameOf('c'), 100, 3600);
        leftByEarlierRun(directory(), nameOf('d') + u".Ab3xYz"_s, 500, 3600);
        leftByEarlierRun(directory(), u"notes.txt"_s, 5, 3600);
        {
            ImageDiskCache run(directory(), 1000);
            QCOMPARE(run.bytesInUse(), 300);
            QCOMPARE(run.read(nameOf('a')), QByteArray(100, 'x'));
        }
        ImageDiskCache next(directory(), 200);
        next.write(nameOf('e'), QByteArray(100, 'e'));
        QCOMPARE(filesIn(directory()), QStringList({nameOf('a'), nameOf('e'), u"notes.txt"_s}));
        QCOMPARE(next.bytesInUse(), 200);
    }

    // Downloads write and read from several threads at once: what the cache counts is what
    // the folder holds, and that is within the budget.
    void manyThreadsKeepTheCount()
    {
        ImageDiskCache cache(directory(), 20 * 1000);
        QList<QFuture<void>> workers;
        for (int worker = 0; worker < 4; ++worker) {
            workers.append(QtConcurrent::run([&cache, worker] {
                for (int i = 0; i < 200; ++i) {
                    const QString name = QString::number(worker * 1000 + i).rightJustified(40, u'0');
                    cache.write(name, QByteArray(500 + 10 * (i % 7), 'x'));
                    cache.read(QString::number(worker * 1000 + i / 2).rightJustified(40, u'0'));
                }
            }));
        }
        for (QFuture<void> &worker : workers)
            worker.waitForFinished();
        QVERIFY(cache.bytesInUse() <= cache.budget());
        QCOMPARE(cache.bytesInUse(), bytesIn(directory()));
    }
};

VELMORA_LOGIC_TEST_MAIN(ImageDiskCacheTest)
#include "tst_image_disk_cache.moc"
