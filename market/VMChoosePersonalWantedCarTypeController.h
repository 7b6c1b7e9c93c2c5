#pragma once

#include "platform/widgets/Screen.h"

class QPushButton;

// "创建意向订单": the customer's own purchase request, for a new car or a used car; the
// model is chosen first, then the matching form opens over the pickers.
class VMChoosePersonalWantedCarTypeController : public Screen
{
    Q_OBJECT
public:
    explicit VMChoosePersonalWantedCarTypeController(QWidget *parent = nullptr);

    QPushButton *newCarButton() const { return m_newCarButton; }
    QPushButton *oldCarButton() const { return m_oldCarButton; }

    void chooseNewCarModel();
    void chooseOldCarModel();

protected:
    void viewDidLoad() override;

private:
    QPushButton *m_newCarButton = nullptr;
    QPushButton *m_oldCarButton = nullptr;
};
