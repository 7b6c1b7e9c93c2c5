#pragma once

#include "services/SprayBodySideView.h"

// The picker page of the car seen from above: roof, boot lid and bonnet.
class carTopSideView : public SprayBodySideView
{
    Q_OBJECT
public:
    explicit carTopSideView(QWidget *parent = nullptr);
};
