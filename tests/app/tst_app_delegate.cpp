/*
 * Checks what the app delegate does at launch and when notifications arrive, reading its effects
 * from the shared service-call log, the application's badge and the window's navigation stack.
 * Before each test, init resets the shared application, push service and call log and sets the
 * badge to 5. Each test then builds a fresh delegate and window through launch(), and cleanup
 * tears them down again. The alert test is data-driven over application states and payload shapes.
 */
#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/app/VMLocationHelper.h"
#include "platform/base/PushService.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

// Lets ApplicationState be a QTest data column and a QFETCH value in the alert test.
Q_DECLARE_METATYPE(ApplicationState)

class AppDelegateTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<Window> window;
    // A shared instance that outlives every test, which is why init resets it and cleanup detaches
    // the delegate.
    Application *application = Application::sharedApplication();

    // Null when the root is not a navigation controller; windowRootIsTheThemedHomeStack checks for
    // that first.
    NavigationController *rootNav() const { return qobject_cast<NavigationController *>(window->rootViewController()); }

    // The delegate is set on the application and given its window, rooted in the Main storyboard,
    // before finishLaunching runs with `options`; the window is shown only afterwards, and a false
    // return fails the calling test.
    void launch(const QVariantMap &options = {})
    {
        delegate = std::make_unique<AppDelegate>();
        application->setDelegate(delegate.get());
        window = std::make_unique<Window>();
        window->setRootViewController(Storyboard::instantiateInitialViewController(u"Main"_s));
        delegate->setWindow(window.get());
        QVERIFY(application->finishLaunching(options));
        window->makeKeyAndVisible();
    }

private slots:
    void initTestCase() { registerCore(); }

    // Badge 5 is set so that the launch's reset is visible: launchRegistersInOrder sees 5 become
    // 0.
    void init()
    {
        application->reset();
        application->setApplicationIconBadgeNumber(5);
        PushService::shared().reset();
        ServiceCallLog::shared().clear();
    }

    // The application's delegate pointer is cleared before the delegate is freed, so the shared
    // application holds no pointer to it between tests.
    void cleanup()
    {
        window.reset();
        application->setDelegate(nullptr);
        delegate.reset();
    }

    void launchRegistersInOrder()
    {
        launch();
        // The log is compared whole, so an added, dropped or reordered call fails; the badge reset
        // comes last.
        const QStringList expected{
            u"location.start"_s,
            u"share.setAppKey"_s,
            u"share.setWXAppId url="_s,
            u"share.setQQWithAppId url=http://127.0.0.1/share"_s,
            u"wechat.registerApp Velmora"_s,
            u"application.registerUserNotificationSettings 7"_s,
            u"push.register mode=1 debug=1 options=0"_s,
            u"application.badge 0"_s,
        };
        QCOMPARE(ServiceCallLog::shared().calls(), expected);
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
        QCOMPARE(delegate->locationHelper(), VMLocationHelper::sharedHelper());
        // Permission comes back on the main loop, then the device token reaches the push client.
        QTRY_VERIFY(ServiceCallLog::shared().calls().contains(u"push.registerDeviceToken"_s));
        // The token reaches the push client only after the app registered for remote
        // notifications.
        const QStringList calls = ServiceCallLog::shared().calls();
        QVERIFY(calls.indexOf(u"application.registerForRemoteNotifications"_s)
                < calls.indexOf(u"push.registerDeviceToken"_s));
    }

    void launchNotificationGoesToThePushClientOnly()
    {
        const QVariantMap payload{{u"aps"_s, QVariantMap{{u"alert"_s, u"新消息"_s}}}};
        // Launch options carry the payload under the remote-notification key; the push client
        // handles it before the badge is cleared.
        launch({{QLatin1String(LaunchOptionsRemoteNotificationKey), payload}});
        const QStringList calls = ServiceCallLog::shared().calls();
        QVERIFY(calls.contains(u"push.handleNotification 1"_s));
        QVERIFY(calls.indexOf(u"push.handleNotification 1"_s) < calls.indexOf(u"application.badge 0"_s));
        // Unlike a notification that arrives while the app runs, one that launched the app raises
        // no alert.
        QCOMPARE(rootNav()->topViewController()->presentedViewController(), nullptr);
    }

    void windowRootIsTheThemedHomeStack()
    {
        launch();
        QVERIFY(rootNav());
        QCOMPARE(rootNav()->viewControllers().size(), 1);
        QCOMPARE(rootNav()->topViewController()->metaObject()->className(), "ViewController");
        const NavigationBarAppearance look = rootNav()->navigationBar()->currentAppearance();
        QCOMPARE(look.barTintColor.name(), u"#7bcccd"_s);
        QCOMPARE(look.tintColor, QColor(Qt::white));
        // Alpha is a float, so the title's 0.87 opacity is compared within 0.001.
        QVERIFY(qAbs(look.titleColor.alphaF() - 0.87) < 1e-3);
        QVERIFY(!look.translucent);
    }

    // Inactive shows nothing; active and background show an alert whose message is the aps alert
    // text, or empty when aps has no alert or the payload has no aps.
    void remoteNotificationAlert_data()
    {
        QTest::addColumn<ApplicationState>("state");
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("message");
        const QVariantMap withText{{u"aps"_s, QVariantMap{{u"alert"_s, u"您的订单已报价"_s}}}};
        const QVariantMap withoutText{{u"aps"_s, QVariantMap{{u"badge"_s, 1}}}};
        QTest::newRow("active") << ApplicationState::Active << withText << true << u"您的订单已报价"_s;
        QTest::newRow("background") << ApplicationState::Background << withText << true << u"您的订单已报价"_s;
        QTest::newRow("inactive") << ApplicationState::Inactive << withText << false << QString();
        QTest::newRow("no alert text") << ApplicationState::Active << withoutText << true << QString();
        QTest::newRow("no aps") << ApplicationState::Active << QVariantMap() << true << QString();
    }

    void remoteNotificationAlert()
    {
        QFETCH(ApplicationState, state);
        QFETCH(QVariantMap, payload);
        QFETCH(bool, shown);
        QFETCH(QString, message);
        launch();
        application->setApplicationState(state);
        application->deliverRemoteNotification(payload);
        // The alert is presented over the home stack's top screen; null means none was shown,
        // which the inactive row expects.
        auto *alert = qobject_cast<AlertController *>(rootNav()->topViewController()->presentedViewController());
        QCOMPARE(alert != nullptr, shown);
        if (!alert)
            return;
        QCOMPARE(alert->title(), u"消息"_s);
        QCOMPARE(alert->message(), message);
        QCOMPARE(alert->actions().size(), 2);
        QCOMPARE(alert->actions().at(0).title, u"知道了"_s);
        QCOMPARE(alert->actions().at(1).title, u"确定"_s);
        QVERIFY(alert->actions().at(0).style == AlertActionStyle::Default);
        QVERIFY(alert->actions().at(1).style == AlertActionStyle::Default);
        // Tapping the second button dismisses the alert, leaving nothing presented.
        QVERIFY(alert->tapButton(u"确定"_s));
        QCOMPARE(rootNav()->topViewController()->presentedViewController(), nullptr);
    }

    void localNotificationIsShownInFront()
    {
        launch();
        application->deliverLocalNotification({{u"body"_s, u"提醒"_s}});
        // The call is matched exactly as logged, trailing space included.
        QVERIFY(ServiceCallLog::shared().calls().contains(u"push.showLocalNotificationAtFront 1 "_s));
    }

    void returningToForegroundLeavesTheBadge()
    {
        launch();
        application->setApplicationIconBadgeNumber(3);
        application->setApplicationState(ApplicationState::Background);
        application->setApplicationState(ApplicationState::Active);
        // Launch cleared the badge once; coming back from the background does not clear it again,
        // so 3 stays.
        QCOMPARE(application->applicationIconBadgeNumber(), 3);
    }
};

VELMORA_TEST_MAIN(AppDelegateTest)
#include "tst_app_delegate.moc"
