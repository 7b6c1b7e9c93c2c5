#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <map>

// Downloaded pictures kept on disk, a file each, within a budget of bytes: when a write takes
// the whole past it, the least recently used go first. Safe on any thread. The folder is
// listed once, by the first call that needs it (the downloader makes none on the main
// thread), and followed from then on; a file's modification time is its last use, so the
// order of use carries over to the next run.
class ImageDiskCache
{
public:
    ImageDiskCache(const QString &directory, qint64 budget);

    QString directory() const;
    // Another folder: what was known of the previous one is forgotten.
    void setDirectory(const QString &directory);
    qint64 budget() const;
    // Kept to from the next write on.
    void setBudget(qint64 bytes);

    // The bytes kept under `name`, now the most recently used; empty when none are.
    QByteArray read(const QString &name);
    // Keeps `bytes` under `name` (written whole or not at all), then removes the least
    // recently used until the whole is within the budget. More than the budget is not kept.
    void write(const QString &name, const QByteArray &bytes);
    // Bytes kept; lists the folder when it has not been yet.
    qint64 bytesInUse();
    // Removes every file.
    void clear();

private:
    struct Entry
    {
        qint64 size = 0;
        quint64 use = 0;
    };

    void listOnce();
    void keep(const QString &name, qint64 size);
    void forget(const QString &name);
    void evict();
    QString pathOf(const QString &name) const;

    mutable QMutex m_mutex;
    QString m_directory;
    qint64 m_budget = 0;
    bool m_listed = false;
    // Changes whenever the folder is emptied or replaced: a write begun before lands nowhere.
    quint64 m_generation = 0;
    quint64 m_nextUse = 0;
    qint64 m_total = 0;
    QHash<QString, Entry> m_entries;
    // Names by last use, oldest first.
    std::map<quint64, QString> m_byUse;
};
