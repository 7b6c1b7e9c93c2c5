#include "market/VMManagerTypeController.h"

#include "market/PurchaseOrderEntry.h"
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
    setStyleSheet(u"VMManagerTypeController { background: %1; }"_s.arg(UIColor::css(UIColor::backgroundColor())));
    m_newCarOrderButton = VMControlsFactory::confirmButtonWithTitle(u"创建新车经纪订单"_s);
    m_newCarOrderButton->setParent(this);
    m_newCarOrderButton->setGeometry(8, 40, Window::Width - 16, 48);
    connect(m_newCarOrderButton, &QPushButton::clicked, this, &VMManagerTypeController::createNewCarOrder);
}

void VMManagerTypeController::createNewCarOrder()
{
    PurchaseOrderEntry::chooseModelThenOpen(this, PurchaseOrderEntry::Form::NewCarBrokerage);
}
