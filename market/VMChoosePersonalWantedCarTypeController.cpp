/*
 * Shows two stacked buttons. Each hands this screen to PurchaseOrderEntry with a different
 * intention form, new car or used car, and PurchaseOrderEntry then runs the model choice and opens
 * the form.
 */
#include "market/VMChoosePersonalWantedCarTypeController.h"

#include "market/PurchaseOrderEntry.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

VMChoosePersonalWantedCarTypeController::VMChoosePersonalWantedCarTypeController(QWidget *parent)
    : Screen(parent)
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    m_newCarButton = VMControlsFactory::confirmButtonWithTitle(u"新车意向订单"_s);
    m_oldCarButton = VMControlsFactory::confirmButtonWithTitle(u"二手车意向订单"_s);
    // The buttons start 40 points down with their tops 72 apart. Each is 48 high, which leaves a
    // 24-point gap, and each spans the window less 8 points on either side.
    int y = 40;
    for (QPushButton *button : {m_newCarButton, m_oldCarButton}) {
        button->setParent(this);
        button->setGeometry(8, y, Window::Width - 16, 48);
        y += 72;
    }
    connect(m_newCarButton, &QPushButton::clicked, this, &VMChoosePersonalWantedCarTypeController::chooseNewCarModel);
    connect(m_oldCarButton, &QPushButton::clicked, this, &VMChoosePersonalWantedCarTypeController::chooseOldCarModel);
}

void VMChoosePersonalWantedCarTypeController::viewDidLoad()
{
    setTitle(u"创建意向订单"_s);
}

void VMChoosePersonalWantedCarTypeController::chooseNewCarModel()
{
    PurchaseOrderEntry::chooseModelThenOpen(this, PurchaseOrderEntry::Form::NewCarIntention);
}

void VMChoosePersonalWantedCarTypeController::chooseOldCarModel()
{
    PurchaseOrderEntry::chooseModelThenOpen(this, PurchaseOrderEntry::Form::UsedCarIntention);
}
