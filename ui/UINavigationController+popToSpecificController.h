#pragma once

class NavigationController;
class Screen;

// Cuts `navigationController`'s stack back to `screen` in one animated step; a
// screen not on the stack leaves the stack as it is.
void popToSpecificController(NavigationController *navigationController, Screen *screen);
