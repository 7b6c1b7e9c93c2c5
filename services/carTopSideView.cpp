/*
 * The picker page for the top, passing SprayBodySideView its page and the name sprayCarTop.
 */
#include "services/carTopSideView.h"

carTopSideView::carTopSideView(QWidget *parent)
    : SprayBodySideView(VMSprayPartPage::TopSide, QStringLiteral("sprayCarTop"), parent)
{
}
