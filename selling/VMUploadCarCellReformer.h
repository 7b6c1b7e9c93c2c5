#pragma once

#include "core/lists/VMBaseReformer.h"

// Turns a page of `myUploadCarList` or `myReleaseCarList` into published-car rows
// (VMUploadCarRow), one per record, in order; no `data` list gives no rows.
class VMUploadCarCellReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
};
