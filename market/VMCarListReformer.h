#pragma once

#include "core/lists/VMBaseReformer.h"

class VMCarListCell;

// Turns a `carList` or favourites reply into car rows, one per car record, in order.
class VMCarListReformer : public VMBaseReformer
{
public:
    QList<QWidget *> reformData(const QJsonObject &reply) const override;
    // The same rows, typed for the screens that handle them as car rows.
    QList<VMCarListCell *> carCells(const QJsonObject &reply) const;
};
