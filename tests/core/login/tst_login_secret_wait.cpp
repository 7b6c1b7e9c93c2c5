#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/VMTextField.h"

#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

// Saving the code through the system's secret service waits for it while events run:
// the user may leave the login screen in that time.
class LoginSecretWaitTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;

private slots:
    void initTestCase()
    {
        // No secret service answers here: the keychain refuses after a turn of the event loop.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("VELMORA_SECRET_STORE", "keychain");
    }

    void leftWhileTheCodeIsSavedStillLogsIn()
    {
        Window window;
        auto *nav = new NavigationController(new Screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        QPointer<loginViewController> login = new loginViewController;
        nav->pushViewController(login, false);
        standin->setReply(u"login"_s, StandinReply::success());
        bool called = false;
        login->setLoginSuccessBlock([&called] { called = true; });
        login->mobileNoTextField()->setText(u"13812345678"_s);
        login->validateCodeTextField()->setText(u"123456"_s);

        // The user taps back as soon as the answer is in, before the screen has finished with it.
        QTimer back;
        connect(&back, &QTimer::timeout, this, [&] {
            if (!login || nav->topViewController() != login || standin->requests(u"login"_s).isEmpty())
                return;
            const auto *helper = login->findChild<RJBaseHttpRequestHelper *>();
            if (helper && helper->pendingCount() == 0)
                nav->popViewControllerAnimated(false);
        });
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        back.start(0);
        QTRY_VERIFY(login.isNull());
        QTRY_VERIFY(Config::getUserLoginState());
        QCOMPARE(Config::getUserNo(), u"13812345678"_s);
        QCOMPARE(Config::getUserPinCode(), u"123456"_s);
        QVERIFY(!called);
        QCOMPARE(nav->viewControllers().size(), 1);
    }
};

VELMORA_TEST_MAIN(LoginSecretWaitTest)
#include "tst_login_secret_wait.moc"
