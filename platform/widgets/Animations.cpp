/*
 * Holds one process-wide animation switch and turns requested transition durations into 0 while it
 * is off. A non-empty VELMORA_NO_ANIMATIONS starts it off.
 */
#include "platform/widgets/Animations.h"

#include <QtGlobal>

namespace {
bool &flag()
{
    // The static is read on first use; setEnabled overrides it from then on.
    static bool on = qEnvironmentVariableIsEmpty("VELMORA_NO_ANIMATIONS");
    return on;
}
} // namespace

namespace Animations {
bool enabled()
{
    return flag();
}
void setEnabled(bool enabled)
{
    flag() = enabled;
}
int duration(bool animated, int milliseconds)
{
    return animated && enabled() ? milliseconds : 0;
}
} // namespace Animations
