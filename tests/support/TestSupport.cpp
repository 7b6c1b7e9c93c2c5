#include "tests/support/TestSupport.h"

#include "platform/base/Paths.h"
#include "platform/base/UserDefaults.h"
#include "platform/widgets/Animations.h"

#include <QLocale>

namespace TestSupport {

namespace {
std::unique_ptr<QTemporaryDir> &tempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void prepareEnvironment()
{
    QLocale::setDefault(QLocale::c());
    Animations::setEnabled(false);
    tempDir() = std::make_unique<QTemporaryDir>();
    qputenv("VELMORA_DATA_DIR", tempDir()->path().toUtf8());
    // Secrets go to the temporary folder too, never to the desktop's keychain.
    qputenv("VELMORA_SECRET_STORE", "file");
    Paths::setDataDirectory(tempDir()->path());
    UserDefaults::resetStandardUserDefaults();
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
}

QString dataDirectory()
{
    return tempDir()->path();
}

} // namespace TestSupport
