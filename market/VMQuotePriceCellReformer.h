#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a quote reply (`quoteList`, `newCarOrderQuoteList`) into quote rows (VMQuotePriceRow), one per
// quote, in order, whichever shape each quote has.
class VMQuotePriceCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
