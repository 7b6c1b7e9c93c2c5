#pragma once

#include "core/app/EntryPoint.h"

class VMCarListCell;

// What the car detail opens of the purchase orders, registered once those screens exist.
namespace CarDetailEntries {

// What the used-car order form receives of the car chosen with "选中该车".
struct ChosenCar
{
    const VMCarListCell *intentCarCell = nullptr; // the detail keeps it; the form copies it
    QString norBrandId;
    QString norSeriesId;
    QString norModelId;
    QString carId;
    qint64 level = 0; // the series level
};

EntryPoint<ChosenCar> &usedCarOrder();

} // namespace CarDetailEntries
