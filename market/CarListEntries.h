#pragma once

#include "core/app/EntryPoint.h"

class VMCarListCell;

// What the car list opens of the purchase orders, registered once those screens exist.
namespace CarListEntries {

// The used-car order form for an intention the user picked.
struct UsedCarOrder
{
    const VMCarListCell *intentCarCell = nullptr; // the list keeps it; the form copies it
    QString norBrandId;
    QString norSeriesId;
    QString norModelId;
    bool isPersonalOrder = false;
};

// The user's own intention order: the dreamed-model button outside purpose mode.
EntryPoint<> &wantedCarType();
EntryPoint<UsedCarOrder> &usedCarOrder();

} // namespace CarListEntries
