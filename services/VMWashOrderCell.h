#pragma once

#include "services/VMServiceOrderCell.h"

// The card of one car-wash order.
class VMWashOrderCell : public VMServiceOrderCell
{
    Q_OBJECT
public:
    explicit VMWashOrderCell(QWidget *parent = nullptr);
};
