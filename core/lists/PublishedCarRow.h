#pragma once

#include "core/lists/ListRow.h"

#include <QString>

// What a tap on a published-car row (the user's uploaded and released cars) reads: the car,
// empty when the row names none, and its publication record.
struct PublishedCarRow : ListRow
{
    QString carId;
    QString carOrderId;
};
