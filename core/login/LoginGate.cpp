/*
 * Gates actions behind login. A null screen does nothing. Otherwise a login screen is created and
 * handed to the asking screen, and the follow-up runs only if that screen still exists when the
 * login succeeds.
 */
#include "core/login/LoginGate.h"

#include "core/login/Config.h"
#include "core/login/loginViewController.h"

#include <QPointer>

namespace LoginGate {

void logIn(Screen *from, std::function<void()> afterLogin)
{
    if (!from)
        return;
    auto *login = new loginViewController;
    if (afterLogin) {
        login->setLoginSuccessBlock([from = QPointer<Screen>(from), afterLogin = std::move(afterLogin)] {
            if (from)
                afterLogin();
        });
    }
    from->pushOrDiscard(login);
}

bool loggedInOrLogIn(Screen *from, std::function<void()> afterLogin)
{
    if (Config::getUserLoginState())
        return true;
    logIn(from, std::move(afterLogin));
    return false;
}

} // namespace LoginGate
