#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "platform/base/SecretStore.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/VMTextField.h"

#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

// Saving the code through the system's secret service takes its time, and the login screen
// goes on only when the store says the code is kept. Here the test decides when that is.
class LoginSecretWaitTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    QList<std::function<void()>> held;

private slots:
    void initTestCase()
    {
        // No secret service answers here: the keychain refuses and the code goes to the file.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("VELMORA_SECRET_STORE", "keychain");
    }

    void init()
    {
        held.clear();
        Config::saveUserLoinState(false);
        SecretStore::setWriteGate([this](std::function<void()> release) { held.append(std::move(release)); });
    }

    void cleanup() { SecretStore::setWriteGate({}); }

    void theLoginGoesOnWhenTheCodeIsKept_data()
    {
        QTest::addColumn<bool>("userLeaves");
        QTest::newRow("user waits") << false;
        QTest::newRow("user leaves meanwhile") << true;
    }

    void theLoginGoesOnWhenTheCodeIsKept()
    {
        QFETCH(bool, userLeaves);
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

        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QTRY_COMPARE(held.size(), 1);
        // The store has not answered: nothing is logged in yet, and the screen waits without a
        // loop of its own, so the test's own events still run.
        QVERIFY(!Config::getUserLoginState());
        QVERIFY(login);
        QCOMPARE(nav->topViewController(), login.data());
        if (userLeaves) {
            nav->popViewControllerAnimated(false);
            QTRY_VERIFY(login.isNull());
        }

        held.takeFirst()();
        QTRY_VERIFY(Config::getUserLoginState());
        QCOMPARE(Config::getUserNo(), u"13812345678"_s);
        QCOMPARE(Config::getUserPinCode(), u"123456"_s);
        QTRY_VERIFY(login.isNull());
        QCOMPARE(called, !userLeaves);
        QCOMPARE(nav->viewControllers().size(), 1);
    }
};

VELMORA_TEST_MAIN(LoginSecretWaitTest)
#include "tst_login_secret_wait.moc"
