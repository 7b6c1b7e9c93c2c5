#include "platform/base/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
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
} // namespace

namespace Paths {

QString dataDirectory()
{
    if (dataDir().isEmpty())
        dataDir() = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir());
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
    QDir().mkpath(dir);
    return dir;
}

} // namespace Paths
