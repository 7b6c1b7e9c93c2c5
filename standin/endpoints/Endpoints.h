#pragma once

class StandinServer;

// One registration function per area, each in its own <Area>Endpoints.cpp.
// A new area adds its function here and one line to registerAll().
namespace Endpoints {

void registerAll(StandinServer &server);

} // namespace Endpoints
