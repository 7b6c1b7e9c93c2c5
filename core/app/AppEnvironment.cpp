/*
 * Reads the VELMORA_* environment variables, applies only those that are set, and falls back to
 * demo defaults for the rest.
 */
#include "core/app/AppEnvironment.h"

#include "platform/base/Paths.h"
#include "platform/base/ServiceSettings.h"

#include <QtGlobal>

namespace {
// An unset variable and one set to an empty text both give the fallback.
QString env(const char *name, const QString &fallback = QString())
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

namespace AppEnvironment {

void load()
{
    const QString dataDir = env("VELMORA_DATA_DIR");
    if (!dataDir.isEmpty())
        Paths::setDataDirectory(dataDir);
    const QString resources = env("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
    const QString settings = env("VELMORA_SETTINGS");
    if (!settings.isEmpty())
        ServiceSettings::setFilePath(settings);
}

QString serverBase()
{
    QString base = env("VELMORA_SERVER", QStringLiteral("http://127.0.0.1:8080"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString valuationServer()
{
    // Without its own variable, the valuation server is serverBase(), already stripped; the loop
    // strips slashes from a value set here.
    QString base = env("VELMORA_VALUATION_SERVER", serverBase());
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString valuationToken()
{
    return env("VELMORA_VALUATION_TOKEN", QStringLiteral("demo-valuation-token"));
}

} // namespace AppEnvironment
