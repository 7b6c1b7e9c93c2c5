#pragma once

#include "platform/widgets/Screen.h"

class QPushButton;

// The order-management entry (scene "orderManageVc"): a broker's order for a new car;
// the model is chosen first, then the form opens over the pickers.
class VMManagerTypeController : public Screen
{
    Q_OBJECT
public:
    explicit VMManagerTypeController(QWidget *parent = nullptr);

    QPushButton *newCarOrderButton() const { return m_newCarOrderButton; }

    void createNewCarOrder();

private:
    QPushButton *m_newCarOrderButton = nullptr;
};
