#include "market/VMManagerTypeController.h"

#include "market/PurchaseOrderEntry.h"
#include "market/VMCarListViewController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

VMManagerTypeController::VMManagerTypeController(QWidget *parent)
    : Screen(parent)
{
    // The scene's own title.
    setTitle(u"订单管理"_s);
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    m_newCarOrderButton = VMControlsFactory::confirmButtonWithTitle(u"创建新车经纪订单"_s);
    m_newCarOrderButton->setParent(this);
    m_newCarOrderButton->setGeometry(8, 40, Window::Width - 16, 48);
    connect(m_newCarOrderButton, &QPushButton::clicked, this, &VMManagerTypeController::createNewCarOrder);
    // A broker's order for a used car starts from the used cars on offer: the car list in
    // purpose mode, whose detail offers the car and whose model button the wanted model.
    m_usedCarOrderButton = VMControlsFactory::confirmButtonWithTitle(u"创建二手车经纪订单"_s);
    m_usedCarOrderButton->setParent(this);
    m_usedCarOrderButton->setGeometry(8, 40 + 48 + 20, Window::Width - 16, 48);
    connect(m_usedCarOrderButton, &QPushButton::clicked, this, &VMManagerTypeController::createUsedCarOrder);
}

void VMManagerTypeController::createUsedCarOrder()
{
    auto *list = qobject_cast<VMCarListViewController *>(
        Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"carListVc"_s));
    if (!list)
        return;
    list->setHasPurposeCarModelEntrance(true);
    pushOrDiscard(list);
}

void VMManagerTypeController::createNewCarOrder()
{
    PurchaseOrderEntry::chooseModelThenOpen(this, PurchaseOrderEntry::Form::NewCarBrokerage);
}
