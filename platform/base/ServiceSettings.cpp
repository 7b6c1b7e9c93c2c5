/*
 * Caches the INI settings in one snapshot, read lazily by current or again by setFilePath, and
 * value, filePathOf and fileContents all answer from it. The contents of the files that keys name
 * are read on demand and kept per key until the next reading. The generation counter rises when a
 * reading gives other values than the last, or when another path is named.
 */
#include "platform/base/ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace {

struct Snapshot
{
    QString path;
    bool read = false;
    QHash<QString, QString> values;
    QHash<QString, QByteArray> files; // contents of the files named, by key
    quint64 generation = 0;
};

// Main thread only, as every caller of the settings is.
Snapshot &snapshot()
{
    static Snapshot settings;
    return settings;
}

void readFile(Snapshot &settings)
{
    QHash<QString, QString> values;
    if (!settings.path.isEmpty() && QFileInfo::exists(settings.path)) {
        const QSettings file(settings.path, QSettings::IniFormat);
        for (const QString &key : file.allKeys())
            values.insert(key, file.value(key).toString());
    }
    // The first reading always counts as a change. Later readings count only when a key or value
    // differs, so a rewrite with the same values leaves the generation as it was.
    if (!settings.read || values != settings.values)
        ++settings.generation;
    // Cleared on every reading, so after a reread each named file is read again at its next
    // fileContents.
    settings.files.clear();
    settings.values = std::move(values);
    settings.read = true;
}

const Snapshot &current()
{
    Snapshot &settings = snapshot();
    if (!settings.read)
        readFile(settings);
    return settings;
}

} // namespace

namespace ServiceSettings {

void setFilePath(const QString &path)
{
    Snapshot &settings = snapshot();
    const bool samePath = settings.read && settings.path == path;
    settings.path = path;
    const quint64 before = settings.generation;
    readFile(settings);
    // Another file with the same values names its key files elsewhere.
    if (!samePath && settings.generation == before)
        ++settings.generation;
}

QString filePath()
{
    return snapshot().path;
}

QString value(const QString &key, const QString &defaultValue)
{
    return current().values.value(key, defaultValue);
}

QString filePathOf(const QString &key)
{
    const QString name = value(key);
    if (name.isEmpty())
        return {};
    // A relative name resolves against the settings file's folder. An absolute name stays as it
    // is.
    return QFileInfo(filePath()).dir().absoluteFilePath(name);
}

QByteArray fileContents(const QString &key)
{
    current();
    Snapshot &settings = snapshot();
    if (const auto known = settings.files.constFind(key); known != settings.files.cend())
        return *known;
    QByteArray contents;
    if (const QString path = filePathOf(key); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            contents = file.readAll();
        else
            qWarning("settings: cannot read the file %s names", qPrintable(key));
    }
    // Unset keys and unreadable files are cached too, as empty contents, so the warning comes once
    // per reading.
    settings.files.insert(key, contents);
    return contents;
}

quint64 generation()
{
    return current().generation;
}

} // namespace ServiceSettings
