#include "platform/base/ImageDiskCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Files are named by the hex digest of their address.
bool isDigest(QStringView name)
{
    if (name.size() != 40)
        return false;
    for (const QChar c : name) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// What a write cut short by the app's end leaves: "<digest>.XXXXXX".
bool isUnfinishedWrite(const QString &name)
{
    return name.size() == 47 && name.at(40) == u'.' && isDigest(QStringView(name).left(40));
}

} // namespace

ImageDiskCache::ImageDiskCache(const QString &directory, qint64 budget)
    : m_directory(directory)
    , m_budget(budget)
{
}

QString ImageDiskCache::directory() const
{
    const QMutexLocker lock(&m_mutex);
    return m_directory;
}

void ImageDiskCache::setDirectory(const QString &directory)
{
    const QMutexLocker lock(&m_mutex);
    if (directory == m_directory)
        return;
    m_directory = directory;
    m_listed = false;
    ++m_generation;
    m_total = 0;
    m_entries.clear();
    m_byUse.clear();
}

qint64 ImageDiskCache::budget() const
{
    const QMutexLocker lock(&m_mutex);
    return m_budget;
}

void ImageDiskCache::setBudget(qint64 bytes)
{
    const QMutexLocker lock(&m_mutex);
    m_budget = qMax<qint64>(0, bytes);
}

QString ImageDiskCache::pathOf(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

void ImageDiskCache::listOnce()
{
    // No folder is no folder, never the working one.
    if (m_listed || m_directory.isEmpty())
        return;
    m_listed = true;
    // Oldest first, so that the order of use starts where the last run left it.
    const QFileInfoList files =
        QDir(m_directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (isDigest(name))
            keep(name, file.size());
        else if (isUnfinishedWrite(name))
            QFile::remove(file.filePath());
    }
    // The budget may be smaller than the last run's.
    evict();
}

void ImageDiskCache::keep(const QString &name, qint64 size)
{
    forget(name);
    const quint64 use = m_nextUse++;
    m_entries.insert(name, {size, use});
    m_byUse.emplace(use, name);
    m_total += size;
}

void ImageDiskCache::forget(const QString &name)
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd())
        return;
    m_total -= found->size;
    m_byUse.erase(found->use);
    m_entries.erase(found);
}

void ImageDiskCache::evict()
{
    while (m_total > m_budget && !m_byUse.empty()) {
        const QString name = m_byUse.begin()->second;
        QFile::remove(pathOf(name));
        forget(name);
    }
}

QByteArray ImageDiskCache::read(const QString &name)
{
    QString path;
    quint64 generation = 0;
    {
        const QMutexLocker lock(&m_mutex);
        listOnce();
        const auto found = m_entries.constFind(name);
        if (found == m_entries.constEnd())
            return {};
        keep(name, found->size);
        path = pathOf(name);
        generation = m_generation;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QMutexLocker lock(&m_mutex);
        if (generation == m_generation)
            forget(name);
        return {};
    }
    // The next run's listing finds it as recently used as this run does.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return file.readAll();
}

void ImageDiskCache::write(const QString &name, const QByteArray &bytes)
{
    QString path;
    quint64 generation = 0;
    {
        const QMutexLocker lock(&m_mutex);
        if (bytes.size() > m_budget || m_directory.isEmpty())
            return;
        listOnce();
        path = pathOf(name);
        generation = m_generation;
    }
    // Written to a file of its own and renamed into place: a reader never sees half a file,
    // and nothing waits for the disk to confirm the write (the file is only a cache).
    QDir().mkpath(QFileInfo(path).path());
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size())
        return;
    file.close();
    const QMutexLocker lock(&m_mutex);
    if (generation != m_generation)
        return; // emptied or replaced meanwhile; the temporary file goes with `file`
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return;
    keep(name, bytes.size());
    evict();
}

qint64 ImageDiskCache::bytesInUse()
{
    const QMutexLocker lock(&m_mutex);
    listOnce();
    return m_total;
}

void ImageDiskCache::clear()
{
    const QMutexLocker lock(&m_mutex);
    if (!m_directory.isEmpty())
        QDir(m_directory).removeRecursively();
    ++m_generation;
    m_total = 0;
    m_entries.clear();
    m_byUse.clear();
    m_listed = true;
}
