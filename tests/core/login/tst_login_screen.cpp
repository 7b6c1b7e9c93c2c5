#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "platform/base/PushService.h"
#include "platform/base/UserDefaults.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/VMTextField.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

// Lets StandinReply be a column in the data tables below.
Q_DECLARE_METATYPE(StandinReply)

// The login screen as the user meets it, against the in-process stand-in server.
class LoginScreenTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;
    // Held through QPointer so tests can wait for the screen to be deleted after it pops.
    QPointer<loginViewController> login;

    NavigationController *nav() const { return screen.nav(); }
    QStringList messages() const { return screen.messages(); }

    QString codeTitle() const { return login->getValidateCodeButton()->text(); }
    bool codeButtonTakesTouches() const
    {
        // The button counts as taking touches while it is not transparent to mouse events; a
        // running countdown makes it transparent.
        return !login->getValidateCodeButton()->testAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void typeAndLogin(const QString &mobileNo, const QString &code)
    {
        login->mobileNoTextField()->setText(mobileNo);
        login->validateCodeTextField()->setText(code);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    }

private slots:
    void init()
    {
        screen.open();
        login = new loginViewController;
        // Pushed without animation so the screen is on top at once.
        nav()->pushViewController(login, false);
    }

    void cleanup() { screen.close(); }

    void titleAndStoredNumber()
    {
        QCOMPARE(nav()->navigationBar()->title(), u"登陆"_s);
        for (QWidget *shown : std::initializer_list<QWidget *>{
                 login->mobileNoTextField(), login->validateCodeTextField(), login->recommendUserTextField(),
                 login->getValidateCodeButton(), login->loginButton()})
            QVERIFY(shown->isVisible());
        // The card keeps 8 points from both edges; the code button lies on it.
        QCOMPARE(screen.shownCardCount(), 1);
        // An empty list means no card reaches outside the 8-point inset.
        QCOMPARE(screen.cardsOffInset(), QList<QRect>());
        const QWidget *button = login->getValidateCodeButton();
        // The code button lies wholly inside its parent's rectangle.
        QVERIFY(button->parentWidget()->rect().contains(button->geometry()));
        QVERIFY(login->mobileNoTextField()->text().isEmpty());
        QCOMPARE(codeTitle(), u"获取验证码"_s);
        // A user who signed out finds the last number filled in.
        Config::saveUserNo(u"13812345678"_s);
        auto *again = new loginViewController;
        nav()->pushViewController(again, false);
        // The saved number is read when a new screen is built, so only the second screen shows it.
        QCOMPARE(again->mobileNoTextField()->text(), u"13812345678"_s);
    }

    // Typed or pasted, a number stops at its 11th digit, also over the number kept from before.
    void theNumberTakesElevenDigits()
    {
        TextField *field = login->mobileNoTextField();
        field->setFocus();
        // 13 digits typed, of which only the first 11 are kept.
        QTest::keyClicks(field, u"1381234567890"_s);
        QCOMPARE(field->text(), u"13812345678"_s);
        field->clear();
        // Inserting text, as a paste does, is cut at 11 digits too.
        field->insert(u"139000011112222"_s);
        QCOMPARE(field->text(), u"13900001111"_s);

        Config::saveUserNo(u"13812345678"_s);
        auto *again = new loginViewController;
        nav()->pushViewController(again, false);
        again->mobileNoTextField()->setFocus();
        // The cursor sits at the end of a full 11-digit number, so an extra digit has no room.
        again->mobileNoTextField()->end(false);
        QTest::keyClicks(again->mobileNoTextField(), u"9"_s);
        QCOMPARE(again->mobileNoTextField()->text(), u"13812345678"_s);
    }

    void badNumbersNeverReachTheServer_data()
    {
        QTest::addColumn<QString>("mobileNo");
        QTest::addColumn<QString>("message");
        // An empty number gets its own message; every other bad number gets the format message.
        QTest::newRow("empty") << QString() << u"请输入手机号码"_s;
        QTest::newRow("second digit 2") << u"12812345678"_s << u"手机号码格式不正确"_s;
        QTest::newRow("ten digits") << u"1381234567"_s << u"手机号码格式不正确"_s;
        // Ten digits after a leading blank: 11 characters, but not a valid number.
        QTest::newRow("leading blank") << u" 1381234567"_s << u"手机号码格式不正确"_s;
        QTest::newRow("letters") << u"1381234567a"_s << u"手机号码格式不正确"_s;
    }

    void badNumbersNeverReachTheServer()
    {
        QFETCH(QString, mobileNo);
        QFETCH(QString, message);
        login->mobileNoTextField()->setText(mobileNo);
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        QCOMPARE(messages(), QStringList{message});
        // The check is synchronous; nothing is on its way either.
        QVERIFY(screen->requests(u"sendRegCode"_s).isEmpty());
        QVERIFY(codeButtonTakesTouches());
        // The field is not changed by a failed check.
        QCOMPARE(login->mobileNoTextField()->text(), mobileNo);
    }

    void acceptedCodeRequestCountsDownSixtySeconds()
    {
        login->setCountdownTickInterval(3600 * 1000); // the ticks are driven by hand below
        login->mobileNoTextField()->setText(u"13812345678"_s);
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        // Once the request is accepted the title shows 59 seconds left.
        QTRY_COMPARE(codeTitle(), u"剩余 59 秒"_s);
        const QList<StandinRequest> sent = screen->requests(u"sendRegCode"_s);
        QCOMPARE(sent.size(), 1);
        // The request carries only the number, under mobileNo.
        QCOMPARE(sent.first().json, QJsonObject({{u"mobileNo"_s, u"13812345678"_s}}));
        QVERIFY(!codeButtonTakesTouches());

        QStringList titles;
        for (int tick = 0; tick < 60; ++tick) {
            // Each call is one tick. The first tick shows 58, so tick i shows 58 − i: i = 49 gives
            // 9 and i = 58 gives 0. Tick 59 ends the countdown and restores the button title.
            login->restTimeOfGetValidateCode();
            titles.append(codeTitle());
        }
        QCOMPARE(titles.first(), u"剩余 58 秒"_s);
        QCOMPARE(titles.at(49), u"剩余 9 秒"_s);
        QCOMPARE(titles.at(57), u"剩余 1 秒"_s);
        QCOMPARE(titles.at(58), u"剩余 0 秒"_s);
        QCOMPARE(titles.at(59), u"获取验证码"_s);
        // The button takes touches again once the countdown ends.
        QVERIFY(codeButtonTakesTouches());

        // A second request starts over.
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        // Starts again from 59, and a second request was sent.
        QTRY_COMPARE(codeTitle(), u"剩余 59 秒"_s);
        QCOMPARE(screen->requests(u"sendRegCode"_s).size(), 2);
    }

    void countdownEndsByItself()
    {
        // One-millisecond ticks let the whole countdown run out within the QTRY timeout.
        login->setCountdownTickInterval(1);
        login->mobileNoTextField()->setText(u"15812345678"_s);
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        QTRY_VERIFY(!codeButtonTakesTouches());
        // Taps while it counts do not ask again.
        login->getValidateCodeButton()->click();
        QTRY_VERIFY(codeButtonTakesTouches());
        QCOMPARE(codeTitle(), u"获取验证码"_s);
        // Only the first request reached the server.
        QCOMPARE(screen->requests(u"sendRegCode"_s).size(), 1);
    }

    void refusedOrFailedCodeRequestKeepsTheButton_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("refused") << StandinReply::failure(u"发送太频繁"_s);
        QTest::newRow("server error") << StandinReply::raw("busy", "text/plain", 503);
        // A 200 reply with an HTML body is not JSON and counts as a failure.
        QTest::newRow("not json") << StandinReply::raw("<html/>", "text/html");
    }

    void refusedOrFailedCodeRequestKeepsTheButton()
    {
        QFETCH(StandinReply, reply);
        screen->setReply(u"sendRegCode"_s, reply);
        login->mobileNoTextField()->setText(u"13812345678"_s);
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        QTRY_COMPARE(messages(), QStringList{u"获取验证码不成功，请稍候再试"_s});
        QCOMPARE(codeTitle(), u"获取验证码"_s);
        // No countdown starts, and the button stays usable.
        QVERIFY(codeButtonTakesTouches());
    }

    void loginStoresTheStateSendsThePushIdsAndPops()
    {
        Config::savePushChannelId(u"channel-1"_s);
        Config::savePushUserId(u"user-1"_s);
        screen->setReply(u"login"_s, StandinReply::success());
        // The push-id reply comes late, after the screen has popped, and refuses.
        screen->setReply(u"setPush"_s,
                         StandinReply::json({{u"status"_s, u"1"_s}, {u"info"_s, u"推送绑定失败"_s}}, 300));
        // Filled from inside the callback, to show that number, code and login state are already
        // stored when it runs.
        QStringList seenInCallback;
        login->setLoginSuccessBlock([&] {
            seenInCallback = {Config::getUserNo(), Config::getUserPinCode(),
                              Config::getUserLoginState() ? u"yes"_s : u"no"_s};
        });
        typeAndLogin(u"13812345678"_s, u"654321"_s);
        // After a good login the screen pops itself and is deleted.
        QTRY_VERIFY(login.isNull());
        QCOMPARE(nav()->viewControllers().size(), 1);
        QCOMPARE(seenInCallback, QStringList({u"13812345678"_s, u"654321"_s, u"yes"_s}));
        // The code is sent under pw, next to the number.
        QCOMPARE(screen->requests(u"login"_s).first().json,
                 QJsonObject({{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, u"654321"_s}}));

        // After the login, setPush sends the saved push ids under the baidu keys, with LoginType
        // 1.
        QTRY_COMPARE(screen->requests(u"setPush"_s).size(), 1);
        QCOMPARE(screen->requests(u"setPush"_s).first().json,
                 QJsonObject({{u"mobileNo"_s, u"13812345678"_s},
                              {u"baiduChannelId"_s, u"channel-1"_s},
                              {u"baiduUserId"_s, u"user-1"_s},
                              {u"LoginType"_s, 1}}));
        // The late refusal's info is still shown after the screen has gone, and the stored login
        // is kept.
        QTRY_COMPARE(messages(), QStringList{u"推送绑定失败"_s});
        QCOMPARE(Config::getUserNo(), u"13812345678"_s);
        QCOMPARE(Config::getUserPinCode(), u"654321"_s);
        QVERIFY(Config::getUserLoginState());
    }

    void missingPushIdsAreFetchedFromThePushClient()
    {
        PushService &push = PushService::shared();
        push.registerDeviceToken("device-token");
        bool bound = false;
        push.bindChannelWithCompleteHandler(this, [&](const QVariantMap &, const QString &) { bound = true; });
        // Registering a device token and binding gives the push client its ids; Config holds none
        // here, so the login must take them from the client.
        QTRY_VERIFY(bound);
        screen->setReply(u"login"_s, StandinReply::success());
        typeAndLogin(u"13812345678"_s, u"111111"_s);
        QTRY_COMPARE(screen->requests(u"setPush"_s).size(), 1);
        const QJsonObject sent = screen->requests(u"setPush"_s).first().json;
        QCOMPARE(sent.value(u"baiduChannelId"_s).toString(), push.getChannelId());
        QCOMPARE(sent.value(u"baiduUserId"_s).toString(), push.getUserId());
        // The ids fetched from the client are saved too.
        QCOMPARE(Config::getPushChannelId(), push.getChannelId());
    }

    void noPushIdsSendNothing()
    {
        screen->setReply(u"login"_s, StandinReply::success());
        typeAndLogin(u"13812345678"_s, u"111111"_s);
        QTRY_VERIFY(login.isNull());
        QVERIFY(Config::getUserLoginState());
        // No setPush request goes out in this case.
        QVERIFY(screen->requests(u"setPush"_s).isEmpty());
    }

    void refusedOrFailedLoginStoresNothing_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("code");
        QTest::newRow("wrong code") << StandinReply::failure(u"验证码错误"_s) << u"000000"_s;
        // A null code is still sent, and the server gets it as a string.
        QTest::newRow("empty code sent as it is") << StandinReply::failure(u"验证码错误"_s) << QString();
        QTest::newRow("server error") << StandinReply::raw("", "text/plain", 500) << u"123456"_s;
        // A JSON reply without a status counts as a failed login.
        QTest::newRow("no status") << StandinReply::json({{u"info"_s, u"好"_s}}) << u"123456"_s;
    }

    void refusedOrFailedLoginStoresNothing()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, code);
        screen->setReply(u"login"_s, reply);
        bool called = false;
        login->setLoginSuccessBlock([&] { called = true; });
        typeAndLogin(u"13812345678"_s, code);
        QTRY_COMPARE(messages(), QStringList{u"登录不成功，请稍候再试"_s});
        QCOMPARE(screen->requests(u"login"_s).first().json.value(u"pw"_s).toString(), code);
        // pw always goes out as a string, even for a null code.
        QVERIFY(screen->requests(u"login"_s).first().json.value(u"pw"_s).isString());
        QVERIFY(!called);
        QVERIFY(Config::getUserNo().isNull());
        QVERIFY(!Config::getUserLoginState());
        // The login screen stays on top.
        QCOMPARE(nav()->topViewController(), login.data());
        // What was typed stays.
        QCOMPARE(login->mobileNoTextField()->text(), u"13812345678"_s);
    }

    void aWrongCodeIsRefused()
    {
        login->mobileNoTextField()->setText(u"13912345678"_s);
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        // The server remembers the code for this number once the code request is accepted.
        QTRY_COMPARE(codeTitle(), u"剩余 59 秒"_s);
        // The stand-in keeps the code it "sent"; a wrong one is refused, as a user would find.
        typeAndLogin(u"13912345678"_s, u"not-the-code"_s);
        QTRY_COMPARE(messages(), QStringList{u"登录不成功，请稍候再试"_s});
        QVERIFY(!Config::getUserLoginState());
    }

    // The user leaves before the server answers: no callback reaches the gone screen, nothing is stored.
    void poppedWhileAskingRunsNothing_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("code") << u"sendRegCode"_s;
        QTest::newRow("login") << u"login"_s;
    }

    // A server that takes the request but does not answer: the screen shows the work and takes no second tap.
    void unansweredRequestShowsTheWorkAndTakesOneTap_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("code") << u"sendRegCode"_s;
        QTest::newRow("login") << u"login"_s;
    }

    void unansweredRequestShowsTheWorkAndTakesOneTap()
    {
        QFETCH(QString, endpoint);
        // A 60-second delay keeps the reply away for the whole case.
        screen->setReply(endpoint, StandinReply::json({{u"status"_s, u"0"_s}}, 60000));
        login->mobileNoTextField()->setText(u"13812345678"_s);
        login->validateCodeTextField()->setText(u"123456"_s);
        QPushButton *button = endpoint == u"login"_s ? login->loginButton() : login->getValidateCodeButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(screen->requests(endpoint).size(), 1);
        // Exactly one progress overlay covers the screen while the request waits.
        QCOMPARE(ProgressOverlay::overlaysIn(login).size(), 1);
        QVERIFY(!button->isEnabled());
        button->click();
        // Neither a click on the disabled button nor a direct call of the action may send a second
        // request.
        endpoint == u"login"_s ? login->loginAction() : login->getValidateCodeAction();
        // Another request on the same stand-in comes back while the first still waits.
        QObject probeOwner;
        auto *probe = new RJBaseHttpRequestHelper(&probeOwner);
        bool answered = false;
        // Any answer, success or error, shows that the server is still answering while the first
        // request waits.
        probe->post(
            ServerAddress::client(u"adInfoList"_s), {}, [&answered](const QJsonObject &) { answered = true; },
            [&answered](const HttpError &) { answered = true; });
        QTRY_VERIFY(answered);
        // Still only the first request, despite both extra attempts.
        QCOMPARE(screen->requests(endpoint).size(), 1);

        // Leaving the screen ends the wait; nothing of it is left.
        nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(login.isNull());
        // The overlay went with the screen; none is left anywhere in the window.
        QVERIFY(ProgressOverlay::overlaysIn(screen.window()).isEmpty());
    }

    void failedRequestEndsTheWork()
    {
        screen->setReply(u"login"_s, StandinReply::failure(u"验证码错误"_s));
        typeAndLogin(u"13812345678"_s, u"000000"_s);
        QTRY_COMPARE(messages(), QStringList{u"登录不成功，请稍候再试"_s});
        QVERIFY(login->loginButton()->isEnabled());
        // After the failure the button takes taps again and the overlay goes away.
        QTRY_VERIFY(ProgressOverlay::overlaysIn(login).isEmpty());
    }

    void poppedWhileAskingRunsNothing()
    {
        QFETCH(QString, endpoint);
        // With a 150 ms delay the reply comes after the screen has popped.
        const StandinReply late = StandinReply::json({{u"status"_s, u"0"_s}}, 150);
        screen->setReply(endpoint, late);
        login->mobileNoTextField()->setText(u"13812345678"_s);
        login->validateCodeTextField()->setText(u"123456"_s);
        QPushButton *button = endpoint == u"login"_s ? login->loginButton() : login->getValidateCodeButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(screen->requests(endpoint).size(), 1);
        nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(login.isNull());

        // A later request with the same delay comes back after the dropped one would have.
        QObject probeOwner;
        // Posted to the same endpoint, so it gets the same 150 ms delay and answers only after the
        // dropped reply would have.
        auto *probe = new RJBaseHttpRequestHelper(&probeOwner);
        bool answered = false;
        probe->post(
            ServerAddress::client(endpoint), {}, [&answered](const QJsonObject &) { answered = true; },
            [&answered](const HttpError &) { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(messages().isEmpty());
        QVERIFY(!Config::getUserLoginState());
        // The dropped reply left no message, no login state and no number.
        QVERIFY(Config::getUserNo().isNull());
    }

    void poppedWhileCountingDownTicksNoMore()
    {
        // One-millisecond ticks would finish the countdown quickly if it were still running.
        login->setCountdownTickInterval(1);
        login->mobileNoTextField()->setText(u"13812345678"_s);
        QTest::mouseClick(login->getValidateCodeButton(), Qt::LeftButton);
        QTRY_VERIFY(!codeButtonTakesTouches());
        nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(login.isNull());

        // Long enough for the whole countdown to have run out, had it outlived the screen.
        QTimer probe;
        int ticks = 0;
        connect(&probe, &QTimer::timeout, this, [&ticks] { ++ticks; });
        probe.start(1);
        // Waits for more 1 ms probe ticks than the countdown has seconds.
        QTRY_VERIFY(ticks > loginViewController::countdownSeconds);
        // The stack is left with its root screen only.
        QCOMPARE(nav()->viewControllers().size(), 1);
    }

    void touchOutsideTheFieldsPutsTheKeyboardAway()
    {
        QApplication::setActiveWindow(screen.window());
        // Focus can only be given and taken in an active window.
        QVERIFY(QTest::qWaitForWindowActive(screen.window()));
        login->validateCodeTextField()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(login->validateCodeTextField()->hasFocus());
        // A click on the screen itself at (100, 400), away from the fields, must take the focus
        // off the code field.
        QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(100, 400));
        QVERIFY(!login->validateCodeTextField()->hasFocus());
    }
};

VELMORA_TEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
