/*
 * Defines the two logging categories that the header declares.
 */
#include "core/app/AppLogging.h"

Q_LOGGING_CATEGORY(lcApp, "velmora.app")
Q_LOGGING_CATEGORY(lcNet, "velmora.net")
