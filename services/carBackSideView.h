#pragma once

#include "services/SprayBodySideView.h"

// The picker page of the car seen from behind: the three parts of the rear bumper.
class carBackSideView : public SprayBodySideView
{
    Q_OBJECT
public:
    explicit carBackSideView(QWidget *parent = nullptr);
};
