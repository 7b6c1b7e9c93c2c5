/*
 * Registers every area's endpoints on one server by calling each area's registration function
 * once, in a fixed sequence.
 */
#include "standin/endpoints/Endpoints.h"

namespace Endpoints {

void registerAll(StandinServer &server)
{
    registerHome(server);
    registerCarList(server);
    registerImages(server);
    registerLogin(server);
    registerPayment(server);
    registerOrderPayState(server);
    registerCarDetail(server);
    registerOrderLists(server);
    registerPurchaseOrders(server);
    registerValuation(server);
    registerSelling(server);
    registerServices(server);
    registerUserCentre(server);
}

} // namespace Endpoints
