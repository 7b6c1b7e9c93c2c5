#pragma once

#include "selling/VMSaleCarViewController.h"

// The sell form as a scene of the main storyboard ("publishUsedCarOrder"): the same
// entries, checks and messages, published to `pubilshCarOrder`.
class publishUsedCarOrderViewController : public VMSaleCarViewController
{
    Q_OBJECT
public:
    explicit publishUsedCarOrderViewController(QWidget *parent = nullptr);
};
