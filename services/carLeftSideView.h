#pragma once

#include "services/SprayBodySideView.h"

// The picker page of the car seen from its left: doors, wings and skirt of that side.
class carLeftSideView : public SprayBodySideView
{
    Q_OBJECT
public:
    explicit carLeftSideView(QWidget *parent = nullptr);
};
