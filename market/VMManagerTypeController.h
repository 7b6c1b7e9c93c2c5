#pragma once

#include "platform/widgets/Screen.h"

class QPushButton;

// The order-management entry (scene "orderManageVc"): a broker's order for a new car (the
// model is chosen first, then the form opens over the pickers) or for a used car (the car
// list of used cars in purpose mode).
class VMManagerTypeController : public Screen
{
    Q_OBJECT
public:
    explicit VMManagerTypeController(QWidget *parent = nullptr);

    QPushButton *newCarOrderButton() const { return m_newCarOrderButton; }
    QPushButton *usedCarOrderButton() const { return m_usedCarOrderButton; }

    void createNewCarOrder();
    void createUsedCarOrder();

private:
    QPushButton *m_newCarOrderButton = nullptr;
    QPushButton *m_usedCarOrderButton = nullptr;
};
