#pragma once

// One switch for every transition the platform layer animates. Tests turn it off.
namespace Animations {
bool enabled();
void setEnabled(bool enabled);
// Milliseconds for a transition asked to be animated: 0 while animations are off.
int duration(bool animated, int milliseconds = 250);
} // namespace Animations
