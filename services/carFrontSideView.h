#pragma once

#include "services/SprayBodySideView.h"

// The picker page of the car seen from the front: the three parts of the front bumper.
class carFrontSideView : public SprayBodySideView
{
    Q_OBJECT
public:
    explicit carFrontSideView(QWidget *parent = nullptr);
};
