#pragma once

// Wires the core into the app: the storyboard "Main" with its initial stack (the home
// screen). The core's screens open one another directly; it has no entry points to fill.
void registerCore();
