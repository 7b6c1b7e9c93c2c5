#pragma once

#include "core/lists/ListRow.h"

#include <QString>

// What a tap on a car row (the car list, the favourites) reads: the car.
struct CarRow : ListRow
{
    QString carId;
};
