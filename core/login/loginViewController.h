/*
 * Declares the login screen, its tap handlers and its widget accessors. Construction only stores
 * the parent; the widgets exist after viewDidLoad. The tick interval and success block are plain
 * setters that the flows in the source read later.
 */
#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"

#include <functional>

class QPushButton;
class QTimer;
class VMTextField;

// Logs a user in with a mobile number and a one-time code sent by SMS, then pops itself.
class loginViewController : public Screen, public RequestHelperOwner<loginViewController>
{
    Q_OBJECT
public:
    // The first tick shows one less than this value, so 60 gives 59 down to 0.
    static constexpr int countdownSeconds = 60;

    explicit loginViewController(QWidget *parent = nullptr);

    // Runs after a successful login, before the screen pops.
    void setLoginSuccessBlock(std::function<void()> block) { m_loginSuccessBlock = std::move(block); }
    // Milliseconds between the countdown's ticks; tests shorten it.
    void setCountdownTickInterval(int milliseconds) { m_tickInterval = milliseconds; }

    VMTextField *mobileNoTextField() const { return m_mobileNoTextField; }
    VMTextField *validateCodeTextField() const { return m_validateCodeTextField; }
    VMTextField *recommendUserTextField() const { return m_recommendUserTextField; }
    QPushButton *getValidateCodeButton() const { return m_getValidateCodeButton; }
    QPushButton *loginButton() const { return m_loginButton; }

    // These handlers are public and connected to the buttons' clicked signals, so they can also be
    // invoked directly.
    void getValidateCodeAction();
    void loginAction();
    void getPushParam();
    void restTimeOfGetValidateCode();

protected:
    void viewDidLoad() override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupLayout();
    QTimer *timer();
    void setCodeButtonTakesTouches(bool takes);
    void loginSucceeded(const QString &mobileNo, const QString &code);
    void popSelf();

    VMTextField *m_mobileNoTextField = nullptr;
    VMTextField *m_validateCodeTextField = nullptr;
    VMTextField *m_recommendUserTextField = nullptr;
    QPushButton *m_getValidateCodeButton = nullptr;
    QPushButton *m_loginButton = nullptr;
    // Non-null only while a countdown runs.
    QTimer *m_timer = nullptr;
    std::function<void()> m_loginSuccessBlock;
    int m_tickInterval = 1000;
    // Separate guards, so a pending code request and a pending login do not block each other.
    BusyGuard m_codeBusy;
    BusyGuard m_loginBusy;
};
