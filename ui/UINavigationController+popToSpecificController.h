#pragma once

class NavigationController;
class Screen;

// Cuts `navigationController`'s stack back to `screen` in one animated step; a
// screen not on the stack leaves the stack as it is.
void popToSpecificController(NavigationController *navigationController, Screen *screen);

// Takes `screen` out of `navigationController`'s stack, wherever it stands, in one animated
// step (a screen that pushed the next one leaves from beneath it). The stack is set whole
// only here and above, never to push: a push goes through Screen::pushOrDiscard.
void removeFromStack(NavigationController *navigationController, Screen *screen);
