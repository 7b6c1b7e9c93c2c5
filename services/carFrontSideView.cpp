/*
 * The picker page for the front side, passing SprayBodySideView its page and the name
 * sprayCarFront.
 */
#include "services/carFrontSideView.h"

carFrontSideView::carFrontSideView(QWidget *parent)
    : SprayBodySideView(VMSprayPartPage::FrontSide, QStringLiteral("sprayCarFront"), parent)
{
}
