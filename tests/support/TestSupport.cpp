/*
 * Gives each test process a temporary data folder, the C locale and fresh user defaults, and
 * brings process-wide objects back to their start between tests. prepareEnvironment must run
 * before dataDirectory, which reads the stored directory.
 */
#include "tests/support/TestSupport.h"

#include "core/payment/PaymentConfirmations.h"
#include "core/payment/RJPaymentManager.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Application.h"
#include "platform/base/Paths.h"
#include "platform/base/PaymentSheetPresenter.h"
#include "platform/base/PushService.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/WeChatClient.h"

#include <QFile>
#include <QLocale>

namespace TestSupport {

namespace {
// A function-local static, so the folder lives until the process exits and is removed then.
std::unique_ptr<QTemporaryDir> &tempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void prepareEnvironment()
{
    QLocale::setDefault(QLocale::c());
    // Assigning replaces any earlier folder, which is removed when its old owner is destroyed.
    tempDir() = std::make_unique<QTemporaryDir>();
    qputenv("VELMORA_DATA_DIR", tempDir()->path().toUtf8());
    // Secrets go to the temporary folder too, never to the desktop's keychain.
    qputenv("VELMORA_SECRET_STORE", "file");
    Paths::setDataDirectory(tempDir()->path());
    UserDefaults::resetStandardUserDefaults();
    // The resources folder is taken over only when the variable is set and non-empty; otherwise
    // Paths keeps its own.
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
}

QString dataDirectory()
{
    // Precondition: prepareEnvironment has run; before that the pointer is null.
    return tempDir()->path();
}

void resetSharedState()
{
    // The defaults file is removed before the object is recreated, so values an earlier test wrote
    // are no longer on disk.
    QFile::remove(UserDefaults::standardUserDefaults().filePath());
    UserDefaults::resetStandardUserDefaults();
    PushService::shared().reset();
    AlipayClient::shared().reset();
    WeChatClient::shared().reset();
    PaymentSheetPresenter::install({});
    SocialShareService::shared().installPresenter({});
    RJPaymentManager::sharedManager()->setDelegate(nullptr);
    PaymentConfirmations::shared().clear();
    Application::sharedApplication()->reset();
    ServiceCallLog::shared().clear();
}

} // namespace TestSupport
