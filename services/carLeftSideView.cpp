/*
 * The picker page for the left side, passing SprayBodySideView its page and the name
 * sprayCarLeftSide.
 */
#include "services/carLeftSideView.h"

carLeftSideView::carLeftSideView(QWidget *parent)
    : SprayBodySideView(VMSprayPartPage::LeftSide, QStringLiteral("sprayCarLeftSide"), parent)
{
}
