#pragma once

#include "core/refdata/TNCarColorModel.h"

// A row of the colour database, body and interior lists alike.
class VMCarBodyColorModel : public VMCarColorModel
{
};
