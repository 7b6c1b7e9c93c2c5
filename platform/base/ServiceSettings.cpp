#include "platform/base/ServiceSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace {
QString &settingsPath()
{
    static QString path;
    return path;
}
} // namespace

namespace ServiceSettings {

void setFilePath(const QString &path)
{
    settingsPath() = path;
}

QString filePath()
{
    return settingsPath();
}

QString value(const QString &key, const QString &defaultValue)
{
    if (settingsPath().isEmpty() || !QFileInfo::exists(settingsPath()))
        return defaultValue;
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(key, defaultValue).toString();
}

} // namespace ServiceSettings
