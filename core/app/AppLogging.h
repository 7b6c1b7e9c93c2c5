#pragma once

#include <QLoggingCategory>

// The app's own log: "velmora.app" for what the app decides (a route with no screen),
// "velmora.net" for requests that failed. Neither ever carries a body or a secret.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
