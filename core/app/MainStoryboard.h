#pragma once

// The scenes of the storyboard "Main": the initial navigation stack with the home
// screen, and the screens the app makes by scene identifier.
void registerMainStoryboard();
