#pragma once

// The scenes of the storyboard "Main": the initial navigation stack with the home
// screen, the screens the app makes by scene identifier, and the screens the home
// screen's routes open.
void registerMainStoryboard();
