/*
 * Resolves the app's data and resources folders, each defaulting on first ask unless a setter
 * chose it first, and keeps the data folder and files in it to the owner alone.
 */
#include "platform/base/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
// Function-local static: empty means not chosen yet.
QString &dataDir()
{
    static QString dir;
    return dir;
}
QString &resourcesDir()
{
    static QString dir;
    return dir;
}

void makePrivateDirectory(const QString &dir)
{
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

namespace Paths {

QString dataDirectory()
{
    if (dataDir().isEmpty())
        dataDir() = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Runs on every call, so a folder removed or loosened since is made again and closed to
    // others.
    makePrivateDirectory(dataDir());
    return dataDir();
}

void setDataDirectory(const QString &path)
{
    dataDir() = path;
}

QString resourcesDirectory()
{
    if (resourcesDir().isEmpty())
        resourcesDir() = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    return resourcesDir();
}

void setResourcesDirectory(const QString &path)
{
    resourcesDir() = path;
}

QString resourcePath(const QString &relative)
{
    return QDir(resourcesDirectory()).filePath(relative);
}

QString documentsDirectory()
{
    const QString dir = QDir(dataDirectory()).filePath(QStringLiteral("Documents"));
    makePrivateDirectory(dir);
    return dir;
}

bool makePrivateFile(const QString &file)
{
    QFile handle(file);
    // An existing file is never opened, so its contents stay; only its permissions change.
    if (!handle.exists() && !handle.open(QIODevice::WriteOnly))
        return false;
    handle.close();
    return handle.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace Paths
