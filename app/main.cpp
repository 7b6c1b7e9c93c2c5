#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/refdata/Pickers.h"
#include "market/MarketRegistration.h"
#include "selling/SellingRegistration.h"
#include "services/ServicesRegistration.h"
#include "usercentre/UsercentreRegistration.h"

namespace {

// Every area wires its own screens; the order matters only where an area replaces
// another's entry, which none does.
void registerAreas()
{
    registerCore();
    registerMarket();
    registerSelling();
    registerServices();
    registerUsercentre();
}

} // namespace

int main(int argc, char *argv[])
{
    return applicationMain(argc, argv, [] {
        registerAreas();
        // The pickers' first open shares a warm-up, paid once the app is idle.
        Pickers::prepareAheadWhenIdle();
        return new AppDelegate;
    });
}
