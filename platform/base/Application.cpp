/*
 * Holds the default delegate hooks and the process-wide application object. Changes of state
 * become delegate hooks fired in a fixed order. Badge and registration calls are logged to
 * ServiceCallLog, and registration answers reach the delegate through a posted call. Outside
 * deliveries go to the delegate when one is set, and opened URLs are recorded and then handed to
 * an optional handler.
 */
#include "platform/base/Application.h"

#include "platform/base/Dispatch.h"
#include "platform/base/ServiceCallLog.h"

#include <QCryptographicHash>
#include <QSysInfo>

// With no override, launching counts as succeeded.
bool ApplicationDelegate::didFinishLaunchingWithOptions(Application *, const QVariantMap &)
{
    return true;
}
void ApplicationDelegate::didRegisterUserNotificationSettings(Application *, const UserNotificationSettings &) {}
void ApplicationDelegate::didRegisterForRemoteNotificationsWithDeviceToken(Application *, const QByteArray &) {}
void ApplicationDelegate::didFailToRegisterForRemoteNotificationsWithError(Application *, const QString &) {}
void ApplicationDelegate::didReceiveRemoteNotification(Application *, const QVariantMap &,
                                                       std::function<void(BackgroundFetchResult)>)
{
}
void ApplicationDelegate::didReceiveLocalNotification(Application *, const QVariantMap &) {}
// With no override, no URL is handled.
bool ApplicationDelegate::openURL(Application *, const QUrl &, const QString &, const QVariant &)
{
    return false;
}
void ApplicationDelegate::applicationWillResignActive(Application *) {}
void ApplicationDelegate::applicationDidEnterBackground(Application *) {}
void ApplicationDelegate::applicationWillEnterForeground(Application *) {}
void ApplicationDelegate::applicationDidBecomeActive(Application *) {}
void ApplicationDelegate::applicationWillTerminate(Application *) {}

Application *Application::sharedApplication()
{
    static Application application;
    return &application;
}

// Example: Active to Background fires applicationWillResignActive, then
// applicationDidEnterBackground. Background to Active fires applicationWillEnterForeground, then
// applicationDidBecomeActive. Inactive to Active fires only applicationDidBecomeActive. Setting
// the current state again fires nothing.
void Application::setApplicationState(ApplicationState state)
{
    if (state == m_state)
        return;
    const ApplicationState old = m_state;
    m_state = state;
    // The new state is stored before this check, so it holds even when no delegate hears of it.
    if (!m_delegate)
        return;
    if (old == ApplicationState::Active)
        m_delegate->applicationWillResignActive(this);
    if (state == ApplicationState::Background)
        m_delegate->applicationDidEnterBackground(this);
    if (old == ApplicationState::Background)
        m_delegate->applicationWillEnterForeground(this);
    if (state == ApplicationState::Active)
        m_delegate->applicationDidBecomeActive(this);
}

void Application::setApplicationIconBadgeNumber(int badge)
{
    ServiceCallLog::shared().record(QStringLiteral("application.badge %1").arg(badge));
    m_badge = badge;
    emit badgeChanged(badge);
}

void Application::registerUserNotificationSettings(const UserNotificationSettings &settings)
{
    ServiceCallLog::shared().record(
        QStringLiteral("application.registerUserNotificationSettings %1").arg(settings.types));
    m_notificationSettings = settings;
    // The settings are stored at once, so currentUserNotificationSettings answers before the
    // delegate is told. The delegate is looked up when the posted call runs, not when it is
    // posted.
    Dispatch::async(this, [this, settings] {
        if (m_delegate)
            m_delegate->didRegisterUserNotificationSettings(this, settings);
    });
}

void Application::registerForRemoteNotifications()
{
    ServiceCallLog::shared().record(QStringLiteral("application.registerForRemoteNotifications"));
    // This desktop has no push service of its own: the token is a stable digest of the machine.
    m_deviceToken = QCryptographicHash::hash(QSysInfo::machineUniqueId() + QByteArrayLiteral("velmora-device"),
                                             QCryptographicHash::Sha256);
    // Reads m_deviceToken when the posted call runs, so the delegate gets the value held at that
    // moment.
    Dispatch::async(this, [this] {
        if (m_delegate)
            m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(this, m_deviceToken);
    });
}

bool Application::finishLaunching(const QVariantMap &launchOptions)
{
    // Without a delegate, launching counts as succeeded.
    return m_delegate ? m_delegate->didFinishLaunchingWithOptions(this, launchOptions) : true;
}

void Application::deliverRemoteNotification(const QVariantMap &userInfo)
{
    // The completion handler given to the delegate discards the fetch result.
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(this, userInfo, [](BackgroundFetchResult) {});
}

void Application::deliverLocalNotification(const QVariantMap &notification)
{
    if (m_delegate)
        m_delegate->didReceiveLocalNotification(this, notification);
}

bool Application::handleOpenURL(const QUrl &url, const QString &sourceApplication)
{
    // AlipayClient returns into the app through this call; with no delegate the URL is unhandled.
    return m_delegate && m_delegate->openURL(this, url, sourceApplication, QVariant());
}

bool Application::openURL(const QUrl &url)
{
    ServiceCallLog::shared().record(QStringLiteral("application.openURL ") + url.toString());
    // The URL is recorded even when the handler refuses it.
    m_openedURLs.append(url);
    // Without a handler, every URL counts as opened.
    return m_openURLHandler ? m_openURLHandler(url) : true;
}

void Application::reset()
{
    m_delegate = nullptr;
    m_state = ApplicationState::Active;
    m_badge = 0;
    m_notificationSettings = {};
    m_deviceToken.clear();
    m_openedURLs.clear();
    m_openURLHandler = nullptr;
}
