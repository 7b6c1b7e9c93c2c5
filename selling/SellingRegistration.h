#pragma once

// Wires car selling into the app: its storyboard scenes, the home screen's entries and
// the entry points of its screens, as they are built.
void registerSelling();
