#pragma once

#include <functional>

class Screen;

// The one way to what only a logged-in user may do: the login screen goes over the screen
// that asks, and what should follow the login runs once the user has logged in.
namespace LoginGate {

// Opens the login screen over `from`. `afterLogin` runs once the user has logged in, before
// the login screen leaves, and only while `from` lives.
void logIn(Screen *from, std::function<void()> afterLogin = {});

// True when the user is logged in; otherwise logIn(from, afterLogin) and false.
bool loggedInOrLogIn(Screen *from, std::function<void()> afterLogin = {});

} // namespace LoginGate
