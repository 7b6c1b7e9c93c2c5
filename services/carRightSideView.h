#pragma once

#include "services/SprayBodySideView.h"

// The picker page of the car seen from its right: doors, wings and skirt of that side.
class carRightSideView : public SprayBodySideView
{
    Q_OBJECT
public:
    explicit carRightSideView(QWidget *parent = nullptr);
};
