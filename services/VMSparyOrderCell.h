#pragma once

#include "services/VMServiceOrderCell.h"

// The card of one body-repair order.
class VMSparyOrderCell : public VMServiceOrderCell
{
    Q_OBJECT
public:
    explicit VMSparyOrderCell(QWidget *parent = nullptr);
};
