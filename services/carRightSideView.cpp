/*
 * The picker page for the right side, passing SprayBodySideView its page and the name
 * sprayCarRightSide.
 */
#include "services/carRightSideView.h"

carRightSideView::carRightSideView(QWidget *parent)
    : SprayBodySideView(VMSprayPartPage::RightSide, QStringLiteral("sprayCarRightSide"), parent)
{
}
