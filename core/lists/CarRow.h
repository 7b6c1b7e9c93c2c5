#pragma once

#include "core/lists/ListRow.h"

#include <QString>

// What a tap on a row that shows one car reads, whichever area made the row.
struct CarRow : ListRow
{
    QString carId; // empty when the row names no car
};

// A car the user published: the car and its publication record.
struct PublishedCarRow : CarRow
{
    QString carOrderId;
};
