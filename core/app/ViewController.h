#pragma once

#include "platform/widgets/Screen.h"

// The home screen, first on the navigation stack.
class ViewController : public Screen
{
    Q_OBJECT
public:
    explicit ViewController(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
};
