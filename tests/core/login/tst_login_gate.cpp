#include "core/login/Config.h"
#include "core/login/LoginGate.h"
#include "core/login/loginViewController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Screen.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/VMTextField.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The one way to what needs a login: the login screen over the asking screen, and what
// follows the login run once the user is in, never into a screen that has gone.
class LoginGateTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    QPointer<Screen> asker;
    int afterLogins = 0;

    std::function<void()> countAfterLogin()
    {
        return [this] { ++afterLogins; };
    }

    void logInOnTheLoginScreen()
    {
        auto *login = qobject_cast<loginViewController *>(screen.top());
        QVERIFY(login);
        login->mobileNoTextField()->setText(u"13812345678"_s);
        login->validateCodeTextField()->setText(u"123456"_s);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    }

private slots:
    void init()
    {
        screen.open();
        screen->setReply(u"login"_s, StandinReply::success());
        asker = new Screen;
        screen.nav()->pushViewController(asker, false);
        afterLogins = 0;
    }

    void cleanup() { screen.close(); }

    void aLoggedInUserGoesOn()
    {
        Config::saveUserLoinState(true);
        QVERIFY(LoginGate::loggedInOrLogIn(asker, countAfterLogin()));
        QCOMPARE(screen.top(), asker.data());
        QCOMPARE(afterLogins, 0);
    }

    void theLoginRunsWhatFollowsThenLeaves()
    {
        QVERIFY(!LoginGate::loggedInOrLogIn(asker, countAfterLogin()));
        logInOnTheLoginScreen();
        QTRY_COMPARE(screen.top(), asker.data());
        QCOMPARE(afterLogins, 1);
        QVERIFY(Config::getUserLoginState());
    }

    // The asking screen went while the user was logging in: the login still counts,
    // but nothing runs into the screen that is gone.
    void nothingRunsIntoAScreenThatHasGone()
    {
        QVERIFY(!LoginGate::loggedInOrLogIn(asker, countAfterLogin()));
        QList<Screen *> stack = screen.nav()->viewControllers();
        stack.removeAll(asker.data());
        screen.nav()->setViewControllers(stack, false);
        QTRY_VERIFY(asker.isNull());
        logInOnTheLoginScreen();
        QTRY_VERIFY(Config::getUserLoginState());
        QTRY_COMPARE(screen.top(), screen.root());
        QCOMPARE(afterLogins, 0);
    }

    // Without a stack the login screen has nowhere to go: nothing opens, nothing leaks.
    void aScreenWithoutAStackOpensNothing()
    {
        Screen alone;
        QVERIFY(!LoginGate::loggedInOrLogIn(&alone, countAfterLogin()));
        QCOMPARE(screen.top(), asker.data());
    }
};

VELMORA_TEST_MAIN(LoginGateTest)
#include "tst_login_gate.moc"
