/*
 * Declares the app delegate that the platform's application object calls at launch, on
 * notification events and when another app opens a URL; its constructor loads the environment
 * settings.
 */
#pragma once

#include "platform/widgets/ApplicationMain.h"

class VMLocationHelper;

// The app's side of the application object: launch, notifications and the URLs
// through which other apps return.
class AppDelegate : public WindowApplicationDelegate
{
public:
    AppDelegate();

    // Null until didFinishLaunchingWithOptions has run; it is VMLocationHelper's shared instance,
    // not one made by the delegate.
    VMLocationHelper *locationHelper() const { return m_locationHelper; }

    bool didFinishLaunchingWithOptions(Application *application, const QVariantMap &launchOptions) override;
    void didRegisterUserNotificationSettings(Application *application,
                                             const UserNotificationSettings &settings) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(Application *application,
                                                          const QByteArray &deviceToken) override;
    void didReceiveRemoteNotification(Application *application, const QVariantMap &userInfo,
                                      std::function<void(BackgroundFetchResult)> completionHandler) override;
    void didReceiveLocalNotification(Application *application, const QVariantMap &notification) override;
    bool openURL(Application *application, const QUrl &url, const QString &sourceApplication,
                 const QVariant &annotation) override;

private:
    // Styles the shared navigation-bar appearance; it is the first step of launch.
    void applyNavigationBarAppearance();
    VMLocationHelper *m_locationHelper = nullptr;
};
