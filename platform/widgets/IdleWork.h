#pragma once

#include <functional>

// Work that no tap should wait behind (building the album ahead, warming what a screen's first
// open pays for): run on the main thread once a window's first frame is on the screen and the
// app has had no input (a touch, a key, a wheel) for a quarter of a second, one piece at a time,
// each after a quiet stretch of its own. A piece blocks whatever input comes while it runs, so
// each should take no longer than a frame: longer work is queued as several pieces. Nothing runs
// once the application is being torn down.
namespace IdleWork {

void whenIdle(std::function<void()> work);

} // namespace IdleWork
