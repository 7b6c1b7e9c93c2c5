#pragma once

// Wires the user centre into the app: its storyboard scenes, the home screen's entries and
// the entry points of its screens, as they are built.
void registerUsercentre();
