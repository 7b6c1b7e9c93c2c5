/*
 * The picker page for the back side, passing SprayBodySideView its page and the name sprayCarBack.
 */
#include "services/carBackSideView.h"

carBackSideView::carBackSideView(QWidget *parent)
    : SprayBodySideView(VMSprayPartPage::BackSide, QStringLiteral("sprayCarBack"), parent)
{
}
