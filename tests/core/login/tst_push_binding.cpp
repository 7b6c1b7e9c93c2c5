/*
 * Checks that PushBinding copies the push client's channel and user ids into Config only when they
 * are present and have changed. Each case either hands a device token to AppDelegate, which starts
 * the registration, binding and tagging calls that ServiceCallLog records, or calls
 * PushBinding::getUserIdandChannelId directly against what Config already holds. init resets the
 * push client and the call log, then deletes the settings file before resetting the shared
 * defaults, so no case sees ids or calls left over from another.
 */
#include "core/app/AppDelegate.h"
#include "core/login/Config.h"
#include "core/login/PushBinding.h"
#include "platform/base/PushService.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <filesystem>

using namespace Qt::StringLiterals;

class PushBindingTest : public QObject
{
    Q_OBJECT

private:
    AppDelegate delegate;
    PushService &push = PushService::shared();

    // Hands over a device token as the platform does and waits until the binding has answered:
    // its completion is queued on the push client, so anything queued after it runs later.
    void registerToken(const QByteArray &token)
    {
        delegate.didRegisterForRemoteNotificationsWithDeviceToken(Application::sharedApplication(), token);
        bool answered = false;
        QMetaObject::invokeMethod(
            &push, [&answered] { answered = true; }, Qt::QueuedConnection);
        // QTRY_VERIFY keeps processing events until the flag is set, and fails the case if that
        // does not happen within its timeout.
        QTRY_VERIFY(answered);
    }

    // Without an error_code argument, std::filesystem::last_write_time throws if the settings file
    // does not exist, so this is read only after registerToken has saved ids.
    static std::filesystem::file_time_type settingsWritten()
    {
        return std::filesystem::last_write_time(UserDefaults::standardUserDefaults().filePath().toStdString());
    }

private slots:
    void init()
    {
        push.reset();
        ServiceCallLog::shared().clear();
        QFile::remove(UserDefaults::standardUserDefaults().filePath());
        UserDefaults::resetStandardUserDefaults();
    }

    void bindingStoresTheIdsAndTags()
    {
        registerToken("device-token-1");
        QVERIFY(!push.getChannelId().isEmpty());
        QCOMPARE(Config::getPushChannelId(), push.getChannelId());
        QCOMPARE(Config::getPushUserId(), push.getUserId());
        const QStringList calls = ServiceCallLog::shared().calls();
        // Only the first three calls are checked, and only in this order; any later calls are left
        // unchecked.
        QCOMPARE(calls.mid(0, 3),
                 (QStringList{u"push.registerDeviceToken"_s, u"push.bindChannel"_s, u"push.setTag Mytag"_s}));
    }

    void failedBindingStoresNothing()
    {
        Config::savePushChannelId(u"old-channel"_s);
        push.setBindError(u"network"_s);
        registerToken("device-token-1");
        QVERIFY(ServiceCallLog::shared().calls().contains(u"push.bindChannel"_s));
        QVERIFY(!ServiceCallLog::shared().calls().contains(u"push.setTag Mytag"_s));
        QCOMPARE(Config::getPushChannelId(), u"old-channel"_s);
        // init cleared the settings, so a failed bind leaves the user id unset, with its getter
        // returning a null string rather than an empty one.
        QVERIFY(Config::getPushUserId().isNull());
    }

    void unchangedIdsWriteNothing()
    {
        registerToken("device-token-1");
        const auto written = settingsWritten();
        PushBinding::getUserIdandChannelId();
        // An unchanged write time shows that ids which already matched the client's were not saved
        // again.
        QCOMPARE(settingsWritten(), written);
        QCOMPARE(Config::getPushChannelId(), push.getChannelId());
    }

    void aNewChannelIdReplacesOnlyTheChannelId()
    {
        registerToken("device-token-1");
        const QString userId = Config::getPushUserId();
        Config::savePushChannelId(u"stale-channel"_s);
        PushBinding::getUserIdandChannelId();
        QCOMPARE(Config::getPushChannelId(), push.getChannelId());
        QCOMPARE(Config::getPushUserId(), userId);
    }

    void aMissingClientIdClearsTheStoredOne()
    {
        Config::savePushChannelId(u"4650123456789012345"_s);
        Config::savePushUserId(u"712345678901234567"_s);
        QVERIFY(push.getChannelId().isNull());
        PushBinding::getUserIdandChannelId();
        QVERIFY(!UserDefaults::standardUserDefaults().contains(u"pushChannelId"_s));
        QVERIFY(!UserDefaults::standardUserDefaults().contains(u"pushUserId"_s));
    }
};

VELMORA_TEST_MAIN(PushBindingTest)
#include "tst_push_binding.moc"
