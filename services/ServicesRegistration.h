#pragma once

// Wires car wash, body repair and the partner stores into the app: its storyboard scenes, the home screen's entries and
// the entry points of its screens, as they are built.
void registerServices();
