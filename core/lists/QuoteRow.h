#pragma once

#include "core/lists/ListRow.h"

#include <QString>

// What choosing a dealer's quote reads of its row.
struct QuoteRow : ListRow
{
    QString Id; // the quote id
};
