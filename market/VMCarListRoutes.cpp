/*
 * Keeps the three screen factories of VMCarListRoutes in one function-local static. Each setter
 * replaces the stored factory, and each getter returns a copy of whatever is stored at that
 * moment.
 */
#include "market/VMCarListRoutes.h"

#include "market/VMCarListCell.h"

namespace VMCarListRoutes {

namespace {

struct Factories
{
    CarDetailFactory carDetail;
    WantedCarTypeFactory wantedCarType;
    UsedCarOrderFactory usedCarOrder;
};

Factories &factories()
{
    // This is created on first use, so setters and getters share one instance whichever runs
    // first. An entry never set stays an empty std::function.
    static Factories registered;
    return registered;
}

} // namespace

void setCarDetailFactory(CarDetailFactory factory)
{
    factories().carDetail = std::move(factory);
}

CarDetailFactory carDetailFactory()
{
    return factories().carDetail;
}

void setWantedCarTypeFactory(WantedCarTypeFactory factory)
{
    factories().wantedCarType = std::move(factory);
}

WantedCarTypeFactory wantedCarTypeFactory()
{
    return factories().wantedCarType;
}

void setUsedCarOrderFactory(UsedCarOrderFactory factory)
{
    factories().usedCarOrder = std::move(factory);
}

UsedCarOrderFactory usedCarOrderFactory()
{
    return factories().usedCarOrder;
}

} // namespace VMCarListRoutes
