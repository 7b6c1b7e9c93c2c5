#include "standin/endpoints/Endpoints.h"

namespace Endpoints {

void registerAll(StandinServer &)
{
}

} // namespace Endpoints
