#pragma once

// The phone's screen in points: the window is this size, and every frame and row height of
// the app is in these points. Widget-free, so that row values can measure with it.
namespace PhoneScreen {

constexpr int width = 375;
constexpr int height = 667;

} // namespace PhoneScreen
