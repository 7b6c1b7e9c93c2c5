#pragma once

#include <QString>

// Settings that come from the environment, with defaults for the embedded demo:
// VELMORA_SERVER, VELMORA_VALUATION_SERVER, VELMORA_VALUATION_TOKEN,
// VELMORA_DATA_DIR, VELMORA_RESOURCES and VELMORA_SETTINGS (the outside services' settings file).
namespace AppEnvironment {

// Reads the environment and points the platform's folders and service settings at it.
void load();

QString serverBase();
QString valuationServer();
QString valuationToken();

} // namespace AppEnvironment
