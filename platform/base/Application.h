#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class Application;

enum class ApplicationState { Active, Inactive, Background };

// Notification types the user is asked to allow.
enum UserNotificationType : int {
    UserNotificationTypeNone = 0,
    UserNotificationTypeBadge = 1 << 0,
    UserNotificationTypeSound = 1 << 1,
    UserNotificationTypeAlert = 1 << 2,
};

struct UserNotificationSettings
{
    int types = UserNotificationTypeNone;
};

// Keys of the launch options.
inline constexpr char LaunchOptionsRemoteNotificationKey[] = "remoteNotification";
inline constexpr char LaunchOptionsURLKey[] = "url";

enum class BackgroundFetchResult { NewData, NoData, Failed };

// The app's side of the application object: every hook has a default that does nothing.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunchingWithOptions(Application *application, const QVariantMap &launchOptions);
    virtual void didRegisterUserNotificationSettings(Application *application,
                                                     const UserNotificationSettings &settings);
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application *application,
                                                                  const QByteArray &deviceToken);
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application *application, const QString &error);
    virtual void didReceiveRemoteNotification(Application *application, const QVariantMap &userInfo,
                                              std::function<void(BackgroundFetchResult)> completionHandler);
    virtual void didReceiveLocalNotification(Application *application, const QVariantMap &notification);
    virtual bool openURL(Application *application, const QUrl &url, const QString &sourceApplication,
                         const QVariant &annotation);
    virtual void applicationWillResignActive(Application *application);
    virtual void applicationDidEnterBackground(Application *application);
    virtual void applicationWillEnterForeground(Application *application);
    virtual void applicationDidBecomeActive(Application *application);
    virtual void applicationWillTerminate(Application *application);
};

// The process-wide application object: state, badge, notification registration
// and the URLs through which other apps hand control back.
class Application : public QObject
{
    Q_OBJECT
public:
    static Application *sharedApplication();

    ApplicationDelegate *delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate *delegate) { m_delegate = delegate; }

    ApplicationState applicationState() const { return m_state; }
    void setApplicationState(ApplicationState state);

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int badge);

    // Asks the user for the notification types; the delegate hears back on the main loop.
    void registerUserNotificationSettings(const UserNotificationSettings &settings);
    UserNotificationSettings currentUserNotificationSettings() const { return m_notificationSettings; }
    // Asks for a device token; the delegate hears back on the main loop.
    void registerForRemoteNotifications();
    QByteArray deviceToken() const { return m_deviceToken; }

    // Starts the app: hands the options to the delegate's launch hook.
    bool finishLaunching(const QVariantMap &launchOptions = {});

    // Delivery from outside: a remote or local notification, or another app opening ours.
    void deliverRemoteNotification(const QVariantMap &userInfo);
    void deliverLocalNotification(const QVariantMap &notification);
    bool handleOpenURL(const QUrl &url, const QString &sourceApplication);

    // Opens an outside URL (web page, phone call); what was opened is kept for tests and logged.
    bool openURL(const QUrl &url);
    QList<QUrl> openedURLs() const { return m_openedURLs; }
    void setOpenURLHandler(std::function<bool(const QUrl &)> handler) { m_openURLHandler = std::move(handler); }

    // Back to a fresh start, for tests.
    void reset();

signals:
    void badgeChanged(int badge);

private:
    Application() = default;
    ApplicationDelegate *m_delegate = nullptr;
    ApplicationState m_state = ApplicationState::Active;
    int m_badge = 0;
    UserNotificationSettings m_notificationSettings;
    QByteArray m_deviceToken;
    QList<QUrl> m_openedURLs;
    std::function<bool(const QUrl &)> m_openURLHandler;
};
