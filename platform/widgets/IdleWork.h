#pragma once

#include <functional>

// Work that takes longer than a frame and that no tap should wait behind (building the album
// ahead, warming what a screen's first open pays for): run on the main thread once the app has
// had no input (a touch, a key, a wheel) for a quarter of a second, one piece at a time, each
// after a quiet stretch of its own. Nothing runs once the application is being torn down.
namespace IdleWork {

void whenIdle(std::function<void()> work);

} // namespace IdleWork
