#include "standin/endpoints/Endpoints.h"

namespace Endpoints {

void registerAll(StandinServer &server)
{
    registerPayment(server);
}

} // namespace Endpoints
