#include "standin/endpoints/Endpoints.h"

namespace Endpoints {

void registerAll(StandinServer &server)
{
    registerHome(server);
    registerCarList(server);
    registerImages(server);
    registerLogin(server);
    registerPayment(server);
    registerCarDetail(server);
}

} // namespace Endpoints
