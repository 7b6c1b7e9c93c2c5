#pragma once

#include "core/app/HomeRoute.h"

#include <functional>

class Screen;

// The screens the home screen's routes open. The three scene routes come from the
// storyboard "Main"; every other screen registers its factory here as it is built, so
// a route whose screen does not exist yet opens nothing.
namespace HomeRouteScreens {

using Factory = std::function<Screen *(const HomeRoute &route)>;

void registerScreen(HomeRoute::Kind kind, Factory factory);
bool canOpen(const HomeRoute &route);
// A new screen for `route`, or null.
Screen *screenForRoute(const HomeRoute &route);

} // namespace HomeRouteScreens
