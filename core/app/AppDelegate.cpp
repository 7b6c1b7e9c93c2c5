/*
 * Runs the app's launch and answers the application's callbacks. Launch styles the navigation bar,
 * starts location, configures sharing, WeChat and payment, and asks for notification permission.
 * Granting it leads to remote registration and then to the device token, which the push service
 * binds to a channel. A remote notification that arrives while the app is active becomes an alert
 * on the top screen. URLs from other apps go to sharing, then Alipay, then WeChat.
 */
#include "core/app/AppDelegate.h"

#include "core/app/AppEnvironment.h"
#include "core/app/ServiceKeys.h"
#include "core/app/VMLocationHelper.h"
#include "core/login/PushBinding.h"
#include "core/payment/RJPaymentManager.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/PushService.h"
#include "platform/base/SocialShareService.h"
#include "platform/base/WeChatClient.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

AppDelegate::AppDelegate()
{
    // Runs before any launch callback, so the folders and settings file named in the environment
    // are set before launch configures the services.
    AppEnvironment::load();
}

void AppDelegate::applyNavigationBarAppearance()
{
    NavigationBarAppearance &look = NavigationBar::appearance();
    QColor title(Qt::white);
    // Titles are white at 87% opacity; bar buttons stay fully white.
    title.setAlphaF(0.87f);
    look.titleColor = title;
    look.tintColor = QColor(Qt::white);
    look.translucent = false;
    look.barTintColor = UIColor::navigationbarColor();
    look.shadowImageEmpty = true;
    look.backgroundImageEmpty = true;
}

bool AppDelegate::didFinishLaunchingWithOptions(Application *application, const QVariantMap &launchOptions)
{
    applyNavigationBarAppearance();

    // Kept so that locationHelper() returns it; until this line runs, that getter gives null.
    m_locationHelper = VMLocationHelper::sharedHelper();
    m_locationHelper->getLocationData();

    SocialShareService &share = SocialShareService::shared();
    share.setAppKey(ServiceKeys::shareAppKey());
    share.setWXAppId(ServiceKeys::weChatAppId(), ServiceKeys::weChatAppSecret(), QString());
    share.setQQWithAppId(ServiceKeys::qqAppId(), ServiceKeys::qqAppKey(), ServiceKeys::qqShareUrl());

    WeChatClient::shared().registerApp(ServiceKeys::weChatAppId(), QStringLiteral("Velmora"));
    // Made now, the payment manager has the merchant's key read and checked off the main
    // thread long before the first pay tap.
    RJPaymentManager::sharedManager();

    // The answer arrives in didRegisterUserNotificationSettings, which starts remote registration.
    application->registerUserNotificationSettings(
        {UserNotificationTypeAlert | UserNotificationTypeBadge | UserNotificationTypeSound});

    PushService &push = PushService::shared();
    push.registerChannel(launchOptions, ServiceKeys::pushApiKey(), 1, QString(), QString(), QString(), true);
    // A launch caused by a remote notification carries it under this key; it goes to the push
    // service only, and no alert is shown for it.
    const QVariant launchNotification = launchOptions.value(QLatin1String(LaunchOptionsRemoteNotificationKey));
    if (launchNotification.isValid())
        push.handleNotification(launchNotification.toMap());

    // The icon's badge is cleared on every launch.
    application->setApplicationIconBadgeNumber(0);
    return true;
}

void AppDelegate::didRegisterUserNotificationSettings(Application *application, const UserNotificationSettings &)
{
    application->registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(Application *, const QByteArray &deviceToken)
{
    PushService &push = PushService::shared();
    push.registerDeviceToken(deviceToken);
    // The push client outlives every screen: the binding finishes even if the app moved on.
    push.bindChannelWithCompleteHandler(&push, [](const QVariantMap &result, const QString &) {
        // An empty result skips both the tag and the user and channel id step.
        if (result.isEmpty())
            return;
        PushService::shared().setTag(QStringLiteral("Mytag"));
        PushBinding::getUserIdandChannelId();
    });
}

void AppDelegate::didReceiveRemoteNotification(Application *application, const QVariantMap &userInfo,
                                               std::function<void(BackgroundFetchResult)>)
{
    // A tap on the notification brings the app up inactive: the user has read it already.
    if (application->applicationState() == ApplicationState::Inactive)
        return;
    // Needs a window whose root is a navigation controller holding at least one screen; otherwise
    // the notification is dropped without a message.
    auto *nav = window() ? qobject_cast<NavigationController *>(window()->rootViewController()) : nullptr;
    if (!nav || nav->viewControllers().isEmpty())
        return;
    // The message is aps.alert read as text; a missing alert, or one that is not a plain text,
    // gives an empty message.
    const QString text = userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString();
    auto *alert = AlertController::alertControllerWithTitle(QStringLiteral("消息"), text, AlertControllerStyle::Alert);
    // Neither button has a handler of its own.
    alert->addAction({QStringLiteral("知道了"), AlertActionStyle::Default, {}});
    alert->addAction({QStringLiteral("确定"), AlertActionStyle::Default, {}});
    // Presented from the top of the stack, the screen currently shown.
    nav->viewControllers().last()->presentViewController(alert, true);
}

void AppDelegate::didReceiveLocalNotification(Application *, const QVariantMap &notification)
{
    PushService::shared().showLocalNotificationAtFront(notification, QString());
}

bool AppDelegate::openURL(Application *, const QUrl &url, const QString &sourceApplication, const QVariant &)
{
    // Sharing sees every URL first; a URL it claims goes no further.
    if (SocialShareService::shared().handleOpenURL(url))
        return true;
    // Alipay returns are recognised by the calling app, not by the URL.
    if (sourceApplication == AlipayClient::sourceApplication()) {
        // The result goes to the payment waiting for it. One that comes when none waits (the
        // final result of a payment that was under way) goes to the payer of its order.
        AlipayClient::shared().processOrderWithPaymentResult(url, [](const QVariantMap &resultDic) {
            RJPaymentManager::sharedManager()->processAlipayResult(resultDic);
        });
        return true;
    }
    // Everything else goes to WeChat, with the payment manager as the receiver of its results.
    return WeChatClient::shared().handleOpenURL(url, RJPaymentManager::sharedManager());
}
